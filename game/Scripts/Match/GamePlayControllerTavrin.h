#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/DorskExtension/Common/Singleton.h"
#include "game/Scripts/Match/LevelData.h"
#include "game/Scripts/Match/Team.h"

class GameCharactersControllerTavrin;
class MapTavrin;
class PlayerTavrin;

// The conductor of the game, in the main scene for the whole run: it loads the current level's map,
// builds a match when the map reports itself, starts play in the chosen role, ends the match with a
// win or a loss, and offers one revive.
//
// | State                    | Entered by             | Left by                                  |
// |--------------------------|------------------------|------------------------------------------|
// | waiting for data         | start-up               | data store loaded -> loading             |
// | loading level            | LoadLevel              | the map reports itself -> match built    |
// | match built (role screens)| SetCurrentMap         | the role reveal closes -> playing        |
// | playing                  | StartPlay, Revive      | FinishGame -> won / lost; QuitMatch      |
// | won                      | FinishGame (own team)  | the win screen's next -> loading level   |
// | lost                     | FinishGame (other team)| Revive -> playing; home -> loading level |
//
// A match ends once: FinishGame outside play (a time-up after the last catch, a second death) is
// ignored. Both end sequences wait 3 s of game time (stretched by a slow-motion finish), then, from
// level index 3 on and with an ad controller, an interstitial, then the win or lose screen.
class GamePlayControllerTavrin : public DorskExtension::Common::Singleton<GamePlayControllerTavrin> {
public:
    // Raised as a match is built, before the player and the bots are placed: left-over pick-ups go
    // back to the pool.
    static inline engine::Signal<> OnRecyleItems;
    // The scan view on (true) or off, for every bot.
    static inline engine::Signal<bool> TurnOnOffScan;

    // Seconds of game time between the end of a match and its end screen.
    static constexpr int TIME_DELAY_END = 3;
    // Sound effects of a won and a lost match.
    static constexpr int SFX_WIN = 41;
    static constexpr int SFX_LOSE = 27;

    // Listens to the map, the roster, the match screen's time-up and the role reveal's close, and
    // loads the current level once the data store is ready.
    void Start() override;
    void TearDown() override;
    // The development keys; while playing, the nearest-opponent refresh.
    void Update() override;

    // Loads the current level's map additively; once loaded, the previous map (if any) unloads.
    void LoadLevel();
    // Loads a scene additively and calls finish on the frame after it is loaded.
    void LoadSceneAsync(const std::string& sceneName, std::function<void()> finish);
    // The next level index (clamped), then LoadLevel.
    void LoadNext();
    // The map of the loaded level reports itself: its opening view starts and the match is built.
    void SetCurrentMap(MapTavrin* map);
    // Pick-ups swept, the player reset at the map's spawn point, the level's bots placed.
    void CreateGame(MapTavrin* map, const LevelData& data);
    void StartPlayWithSeekerRole();
    void StartPlayWithHiderRole(bool useWeapon);
    // The role reveal closed: play begins.
    void StartPlay();
    // The play timer reached zero: the hiders win.
    void OnTimeUp();
    void FinishGame(Team teamWin);
    // The lost match goes on, with everyone still listed revived.
    void Revive();
    // Leaves the match without an outcome (the pause screen's home): not playing, scan off, the
    // match screen closed; nothing is recorded and no level event is sent.
    void QuitMatch();

    Team GetCurTeam() const;
    void SetPlayerVisible(bool visible);
    // A light haptic tap for a landed blow, when vibration is allowed.
    void SoftVibrate();

    PlayerTavrin* CurrentPlayer() const { return player; }
    GameCharactersControllerTavrin* CharactersController() const { return charactersController; }
    MapTavrin* CurrentMap() const { return currentMap.Get(); }
    bool IsPlaying() const { return isPlaying; }
    bool CanUseSkill() const;
    const LevelData* CurrentLevelData() const { return currentLevelData ? &*currentLevelData : nullptr; }
    // The level whose match is built or played: the loaded one, else the data store's current level. A
    // level chosen for the run (--level) differs from the stored progress, and the bots of its match
    // must see as far as that level says.
    static const LevelData* PlayedLevelData();
    // The zero-based index of CurrentLevelData in the catalogue.
    int32_t CurrentLevelIndex() const { return currentLevelIndex; }
    int32_t TimePlay() const { return timePlay; }
    int32_t ReviveTime() const { return reviveTime; }
    bool StartUseWeapon() const { return startUseWeapon; }

    // --- scene values ---
    PlayerTavrin* player = nullptr;
    GameCharactersControllerTavrin* charactersController = nullptr;
    // [0] the music when the player is the seeker, [1] when a hider.
    std::vector<engine::AudioClipRef> bgAudios;

private:
    engine::Routine WaitForData();
    engine::Routine LoadScene(std::string sceneName, std::function<void()> finish);
    engine::Routine EndSequence(bool won);
    void OpenEndScreen(bool won);
    void ReadDevelopmentKeys();
    void SendLevelEvent(const std::string& suffix) const;

    engine::Ref<MapTavrin> currentMap;
    std::optional<LevelData> currentLevelData;
    bool isPlaying = false;
    bool startUseWeapon = false;
    int32_t currentLevelIndex = 0;
    int32_t timePlay = 0;
    int32_t reviveTime = 0;
    // Counts level loads: an end screen still on its way from a match that was left since (its
    // delay held by a pause, an advertisement before it) does not open over what came next.
    uint32_t loadSerial = 0;
};
