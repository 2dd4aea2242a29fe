/*
 * Drives a match from the stored level to the win or lose screen. Once the data is ready,
 * LoadLevel loads the level's map scene, and the map's start signal leads to CreateGame, which
 * places the characters. A role choice then opens the role screen, whose closing calls StartPlay.
 * Play ends through the timer, an emptied team or QuitMatch. isPlaying decides which calls count
 * during and after play, and loadSerial lets a delayed end screen notice that another level has
 * been loaded meanwhile.
 */
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

#include <algorithm>
#include <any>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/GUI/ShowRoleGUITavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/MapTavrin.h"
#include "game/Scripts/Services/AudioManager.h"
#include "game/Scripts/Services/MaxMediationController.h"
#include "game/Scripts/Services/Vibrator.h"

using DorskExtension::GUI::GUIController;
using DorskExtension::GUI::GUIParams;

namespace {

void ShowScreen(const std::string& name, const GUIParams& params)
{
    // Without a screen controller the request is dropped, and the match goes on without the
    // screen.
    if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(name, params);
}

void HideScreen(const std::string& name)
{
    if (GUIController* screens = GUIController::Ins()) screens->HideGUI(name);
}

}  // namespace

// --- start-up and levels ---

void GamePlayControllerTavrin::Start()
{
    // The handlers are added before WaitForData starts, so the start signal of the first map
    // cannot be missed.
    GamePlayGUITavrin::OnTimeUp.Add(this, &GamePlayControllerTavrin::OnTimeUp);
    ShowRoleGUITavrin::OnClosed.Add(this, &GamePlayControllerTavrin::StartPlay);
    MapTavrin::OnMapStart.Add(this, &GamePlayControllerTavrin::SetCurrentMap);
    if (charactersController)
        charactersController->OnTeamWin.Add(this, &GamePlayControllerTavrin::FinishGame);
    StartCoroutine(WaitForData());
}

void GamePlayControllerTavrin::TearDown()
{
    // These three signals belong to their classes, not to an object, so entries left in them would
    // outlive this controller and call into a destroyed one.
    GamePlayGUITavrin::OnTimeUp.RemoveAll(this);
    ShowRoleGUITavrin::OnClosed.RemoveAll(this);
    MapTavrin::OnMapStart.RemoveAll(this);
    // The roster may be destroyed first: reach it only through the registered instance.
    if (GameCharactersControllerTavrin* roster = GameCharactersControllerTavrin::Ins())
        roster->OnTeamWin.RemoveAll(this);
}

engine::Routine GamePlayControllerTavrin::WaitForData()
{
    auto loaded = [] {
        // A store that does not exist yet counts as not loaded, so the wait also covers its
        // creation.
        const DataManagerTavrin* data = DataManagerTavrin::Ins();
        return data && data->IsDataLoaded();
    };
    co_await engine::WaitUntil(loaded);
    LoadLevel();
}

const LevelData* GamePlayControllerTavrin::PlayedLevelData()
{
    // The running match comes first because the stored index can differ from it: a win moves the
    // index on while the old level is still on screen. The store answers only when no match has
    // loaded a level.
    if (const GamePlayControllerTavrin* match = Ins())
        if (const LevelData* level = match->CurrentLevelData()) return level;
    const DataManagerTavrin* store = DataManagerTavrin::Ins();
    return store ? store->CurrentLevelData() : nullptr;
}

void GamePlayControllerTavrin::LoadLevel()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    const LevelData* level = data ? data->CurrentLevelData() : nullptr;
    int32_t index = data ? data->CurrentLevel() : 0;
    // A level chosen for the run (--level) is where the run starts; the stored progress is left alone.
    RunSettingsTavrin& settings = RunSettingsTavrin::Of(gameObject().world());
    // The override is clamped to the list: with 12 levels, 40 starts at index 11. A negative value
    // is ignored.
    if (settings.levelOverride && *settings.levelOverride >= 0 && data && data->levelDatas &&
        !data->levelDatas->Datas.empty()) {
        const auto& levels = data->levelDatas->Datas;
        index = static_cast<int32_t>(
            std::min<size_t>(static_cast<size_t>(*settings.levelOverride), levels.size() - 1));
        level = &levels[static_cast<size_t>(index)];
        // Used up here, so the next load follows the stored progress again.
        settings.levelOverride.reset();
    }
    // Leaves before anything is changed, so the current level, map and serial stay valid.
    if (!level) {
        engine::Log::Error("GamePlayControllerTavrin: no level to load");
        return;
    }
    // Read before currentLevelData is overwritten below, since the unload after loading needs the
    // old name.
    const std::string previousMap = currentLevelData ? currentLevelData->SceneName : std::string();
    // A new serial makes an end screen still pending from the previous match give up.
    ++loadSerial;
    // Set before loading starts, because SetCurrentMap builds the match from it when the map
    // reports in.
    currentLevelData = *level;
    currentLevelIndex = index;
    currentMap = nullptr;
    // The old map is unloaded only after the new one has loaded, so both exist for a short time.
    // If loading cannot start, the callback is not run and the old map stays.
    LoadSceneAsync(currentLevelData->SceneName, [previousMap] {
        // The copy loaded first goes when the same level is loaded again.
        if (!previousMap.empty()) engine::SceneManager::UnloadSceneAsync(previousMap);
    });
}

void GamePlayControllerTavrin::LoadSceneAsync(const std::string& sceneName, std::function<void()> finish)
{
    StartCoroutine(LoadScene(sceneName, std::move(finish)));
}

// Both arguments are taken by value: the routine goes on over many frames, long after the caller's
// references may be gone.
engine::Routine GamePlayControllerTavrin::LoadScene(std::string sceneName, std::function<void()> finish)
{
    std::shared_ptr<engine::AsyncOperation> loading = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!loading) {
        engine::Log::Error("GamePlayControllerTavrin: cannot load the scene '" + sceneName + "'");
        co_return;
    }
    while (!loading->isDone()) co_await engine::NextFrame();
    // The callback runs one frame after loading is done.
    co_await engine::NextFrame();
    if (finish) finish();
}

void GamePlayControllerTavrin::LoadNext()
{
    // EndSequence has already moved the stored index after a win. With level 3 won, 4 is stored
    // and LoadLevel is enough; calling this instead would ask for 5.
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->SetCurrentLevel(data->CurrentLevel() + 1);
    LoadLevel();
}

// --- building a match ---

void GamePlayControllerTavrin::SetCurrentMap(MapTavrin* map)
{
    if (!map) return;
    currentMap = map;
    // Coins and the key live under this object, so they outlive the map scene.
    map->itemsParent = &transform();
    map->ChangeCameraToAllView();
    if (currentLevelData) CreateGame(map, *currentLevelData);
}

void GamePlayControllerTavrin::CreateGame(MapTavrin* map, const LevelData& data)
{
    // Items live under this object and are not removed with the old map scene, so they are told to
    // go before the new match is placed.
    OnRecyleItems.Invoke();
    if (player && map && map->PlayerPos()) {
        player->ResetAllState(map->PlayerPos()->position());
        // Only the yaw of the start point is used; its tilt is ignored.
        player->FaceYaw(map->PlayerPos()->eulerAngles().y);
    }
    // The player is not listed yet; StartPlay adds it after the role is known.
    if (charactersController && map)
        charactersController->CreateCharacters(*map, data.NumOfHider, data.NumOfSeeker);
}

void GamePlayControllerTavrin::StartPlayWithSeekerRole()
{
    // Clears the choice of an earlier hider match, which StartPlay would otherwise pass to the
    // play screen.
    startUseWeapon = false;
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // Drawn once and given to both the player and the role screen, so they show the same
    // character.
    std::shared_ptr<CharacterDataTavrin> character = data ? data->GetRandomSeekerCharacterData() : nullptr;
    timePlay = currentLevelData ? currentLevelData->TimePlayWithSeeker : 0;
    if (player) player->SetSeekerRole(character);
    ShowScreen(GUINamesTavrin::ShowRole, GUIParams{Team::Seeker, character});
}

void GamePlayControllerTavrin::StartPlayWithHiderRole(bool useWeapon)
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // Null when no weapon was asked for or no store exists; the player and the role screen both
    // receive that null.
    std::shared_ptr<WeaponDataTavrin> weapon = useWeapon && data ? data->GetRandomWeaponData() : nullptr;
    timePlay = currentLevelData ? currentLevelData->TimePlayWithHider : 0;
    if (player) player->SetHiderRole(weapon);
    ShowScreen(GUINamesTavrin::ShowRole, GUIParams{Team::Hider, weapon});
    startUseWeapon = useWeapon;
}

void GamePlayControllerTavrin::StartPlay()
{
    SendLevelEvent("_start");
    if (MaxMediationController* ads = MaxMediationController::Ins()) ads->HideBanner();
    // Revives are counted per match, so the count restarts here and not in Revive.
    reviveTime = 0;
    isPlaying = true;
    const Team team = GetCurTeam();
    // Track 0 is for a seeker and track 1 for a hider; with a shorter list the music is left as it
    // is.
    const size_t music = team == Team::Seeker ? 0 : 1;
    if (AudioManager* audio = AudioManager::Ins(); audio && music < bgAudios.size())
        audio->ChangeBGMusic(bgAudios[music]);
    // Before the play screen opens, so the lists it is given already contain the player.
    if (charactersController && player) charactersController->AddPlayer(player, team);
    if (player) player->StartPlay();
    if (charactersController) {
        // The screen receives pointers to the roster's own lists, not copies, so it sees later
        // removals and must not outlive the roster.
        ShowScreen(GUINamesTavrin::GamePlay,
                   GUIParams{true, timePlay, &charactersController->ActivingHiders(),
                             &charactersController->ActivingSeekers(), team, startUseWeapon});
        charactersController->CallAllCharacterToPlay();
    }
}

// --- during play ---

void GamePlayControllerTavrin::Update()
{
    const bool developmentKeys = RunSettingsTavrin::Of(gameObject().world()).developmentKeys;
    // Checked before isPlaying, so this key also works between matches.
    if (developmentKeys && engine::Input::GetKeyDown(engine::KeyCode::N))
        ShowScreen(GUINamesTavrin::Prize, GUIParams{});
    if (!isPlaying) return;
    if (developmentKeys) ReadDevelopmentKeys();
    if (charactersController) charactersController->CheckAndSetNearestOpponent();
}

void GamePlayControllerTavrin::ReadDevelopmentKeys()
{
    using engine::Input;
    using engine::KeyCode;
    // The scale stays until the right arrow restores it. At 0.2 the roster's interval of 0.2 s of
    // game time takes about one real second.
    if (Input::GetKeyDown(KeyCode::LeftArrow))
        engine::Time::SetTimeScale(ConstantsTavrin::TIME_SCALE_DOWN_ATTACK);
    if (Input::GetKeyDown(KeyCode::RightArrow)) engine::Time::SetTimeScale(1.f);
    if (Input::GetKeyDown(KeyCode::V)) TurnOnOffScan.Invoke(true);
    if (Input::GetKeyDown(KeyCode::C)) TurnOnOffScan.Invoke(false);
    if (Input::GetKeyDown(KeyCode::Z)) SetPlayerVisible(true);
    if (Input::GetKeyDown(KeyCode::X)) SetPlayerVisible(false);
}

bool GamePlayControllerTavrin::CanUseSkill() const
{
    return player && player->CanActing() && isPlaying;
}

Team GamePlayControllerTavrin::GetCurTeam() const
{
    // Without a player the hider team is assumed, which also decides the music and whether the
    // match counts as won.
    return player ? player->CurrentTeam() : Team::Hider;
}

void GamePlayControllerTavrin::SetPlayerVisible(bool visible)
{
    if (player) player->SetVisible(visible);
}

void GamePlayControllerTavrin::SoftVibrate()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // A missing store counts as vibration switched off.
    if (!data || !data->CanVibrate()) return;
    Vibrator::Vibrate(Vibrator::HapticType::SoftImpact, this);
}

// --- the end of a match ---

void GamePlayControllerTavrin::OnTimeUp()
{
    // Hiders win by lasting until the time is up. If a team was emptied just before, the check in
    // FinishGame ignores this call.
    FinishGame(Team::Hider);
}

void GamePlayControllerTavrin::FinishGame(Team teamWin)
{
    // The timer and an emptied team both lead here; only the first one ends the match, so the
    // level cannot be counted twice.
    if (!isPlaying) return;
    if (MaxMediationController* ads = MaxMediationController::Ins()) ads->ShowBanner();
    TurnOnOffScan.Invoke(false);
    HideScreen(GUINamesTavrin::GamePlay);
    if (charactersController) charactersController->FinishGame(teamWin);
    isPlaying = false;
    // The result is fixed here from the player's team and passed by value, so nothing that happens
    // during the delay changes it.
    StartCoroutine(EndSequence(teamWin == GetCurTeam()));
}

engine::Routine GamePlayControllerTavrin::EndSequence(bool won)
{
    AudioManager* audio = AudioManager::Ins();
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (won) {
        if (audio) audio->PlaySFX(SFX_WIN);
        // Sent before the stored index moves on, because SendLevelEvent reads that index: winning
        // level 4 reports 4 and then stores 5.
        SendLevelEvent("_passed");
        if (data) {
            data->NumLevelPlay += 1;
            // At once, so leaving the game from the win screen continues at the next level.
            data->SetCurrentLevel(data->CurrentLevel() + 1);
        }
    } else {
        if (audio) audio->PlaySFX(SFX_LOSE);
        SendLevelEvent("_failed");
        engine::Log::Info("Lose");
    }
    // Remembered before the wait. If it is 7 here and a load raises it to 8 during the delay, no
    // end screen opens over the new level.
    const uint32_t serial = loadSerial;
    co_await engine::WaitForSeconds(TIME_DELAY_END);
    if (serial == loadSerial) OpenEndScreen(won);
}

void GamePlayControllerTavrin::OpenEndScreen(bool won)
{
    // The revive offer is read when the screen opens, after any advertisement.
    auto open = [this, won, serial = loadSerial] {
        // Checked a second time because an advertisement can lie between OpenEndScreen and this
        // call.
        if (serial != loadSerial) return;
        if (won) {
            ShowScreen(GUINamesTavrin::Win, GUIParams{});
        } else {
            // With a limit of 1, the first loss offers a revive (0 is below 1) and a loss after
            // reviving does not (1 is not).
            ShowScreen(GUINamesTavrin::Lose, GUIParams{reviveTime < ConstantsTavrin::MAX_TIME_REVIVE});
        }
    };
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    MaxMediationController* ads = MaxMediationController::Ins();
    if (data && ads && data->CanShowFull()) {
        // The screen is opened by the callback, after the advertisement; the other branch opens it
        // at once.
        ads->ShowInterstitial(won ? "win" : "lose", open);
    } else {
        open();
    }
}

void GamePlayControllerTavrin::Revive()
{
    if (MaxMediationController* ads = MaxMediationController::Ins()) ads->HideBanner();
    // FinishGame cleared this; without it the revived match could not end, and Update would no
    // longer refresh the targets.
    isPlaying = true;
    reviveTime += 1;
    // A seeker can lose because the timer ran out and needs time to go on, so it gets 30 s. A
    // hider loses when its team is emptied, with time still left, and gets 0.
    const int bonus = GetCurTeam() == Team::Seeker ? ConstantsTavrin::TIME_BONUS_REVIVE : 0;
    // The leading false, where StartPlay passes true, goes with a shorter list: the team lists are
    // not sent again.
    ShowScreen(GUINamesTavrin::GamePlay, GUIParams{false, bonus});
    if (charactersController) charactersController->Revive();
}

void GamePlayControllerTavrin::QuitMatch()
{
    if (!isPlaying) return;
    // No winner is named: no result is logged, the stored level stays and no end screen follows. A
    // late timer or team signal then stops at the check in FinishGame.
    isPlaying = false;
    // Home shows the banner again, as after a match that ended.
    if (MaxMediationController* ads = MaxMediationController::Ins()) ads->ShowBanner();
    TurnOnOffScan.Invoke(false);
    HideScreen(GUINamesTavrin::GamePlay);
}

void GamePlayControllerTavrin::SendLevelEvent(const std::string& suffix) const
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // The stored index goes into the name, so level 3 gives the prefix followed by
    // "_level_3_start". Without a store it is 0.
    const int index = data ? data->CurrentLevel() : 0;
    engine::services::Services::Of(gameObject().world())
        .analytics()
        .LogEvent(std::string(ConstantsTavrin::LOG_EXTRA_STRING) + "_level_" + std::to_string(index) +
                  suffix);
}
