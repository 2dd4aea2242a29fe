#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Outline;
}  // namespace engine::ui
class GameStatusBarTavrin;
class SkillCallerTavrin;
class StartGameCountDownTavrin;
class Timer;

// The match screen: the play timer, the 5-second start count, the head count, the scan, invisibility
// and weapon skills, a hider's two pack buttons, the pause button and, on tutorial levels, a hint
// that the first touch of the stick or the aiming area (or the first step with the keys) hides.
//
// Opened with [true, play seconds, hiders, seekers (the roster's live lists), the player's Team, starts
// with a weapon] for a new match, or [false, bonus seconds] after a revive: a revived seeker gets a
// fresh 30-second count that ends nothing; a revived hider goes on with the count that ran on behind
// the lose screen.
//
// The play count runs on the shared routine host, so it keeps running behind a closed screen and
// still raises OnTimeUp (the match ignores a time-up outside play); a new match replaces it. Leaving
// a match for good (closing while the match is not being played) cancels it and the skills' pending
// ends; so does a new match.
class GamePlayGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    // The play count of a new match reached zero.
    static inline engine::Signal<> OnTimeUp;

    void OnDestroy() override;
    // Walking with the keys hides the tutorial's hint as the stick does.
    void Update() override;

    void OnClickPackLeftButton();
    void OnClickPackRightButton();
    void OnClickPauseButton();
    // The back button during play pauses the match.
    bool OnBack() override;
    void TurnOnScan();
    void TurnOffScan();
    void TurnOnInvisible();
    void TurnOffInvisible();
    void OnUseGetWeapon();
    void OnEndGetWeapon();
    // A weapon in hand for `time` seconds: the packs go and the weapon button shows the time left.
    void OnPlayerEquipWeapon(int32_t time);
    void TurnOffTutorial(engine::Vector2 delta);
    // The pause screen holds the play count while it is open.
    void PausePlayCountDown();
    void ContinuePlayCountDown();

    // Drops the skills' pending ends of use: the match they belong to is over for good.
    void CancelSkillEnds();
    // The match screen if the screen manager has made it (never makes it).
    static GamePlayGUITavrin* Existing();

    int32_t RemainingSeconds() const;

    // --- template values ---
    Timer* playTimer = nullptr;
    StartGameCountDownTavrin* startGameCountDown = nullptr;
    SkillCallerTavrin* scanSkillCaller = nullptr;
    SkillCallerTavrin* invisibleSkillCaller = nullptr;
    SkillCallerTavrin* getWeaponCaller = nullptr;
    GameStatusBarTavrin* statusBar = nullptr;
    engine::GameObject* packGroup = nullptr;
    engine::GameObject* tutorialGroup = nullptr;
    engine::GameObject* itemGroup = nullptr;
    engine::ui::Button* packLeftButton = nullptr;
    engine::ui::Button* packRightButton = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    engine::ui::Image* invisibleButtonImage = nullptr;
    engine::ui::Image* scanButtonImage = nullptr;
    engine::ui::Image* invisibleIconImage = nullptr;
    engine::ui::Image* scanIconImage = nullptr;
    engine::ui::Outline* invisibleTextOutline = nullptr;
    engine::ui::Outline* scanTextOutline = nullptr;
    // Indexed by the Team value (Seeker 0, Hider 1).
    std::vector<engine::ui::Sprite> skillButtonSprites;
    std::vector<engine::ui::Sprite> invisibleIconSprites;
    std::vector<engine::ui::Sprite> scanIconSprites;
    std::vector<engine::Color> textOutlineColor;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    void StopReloads();
    void SetButtonLooks(int team);
    bool IsTutorial() const;
};
