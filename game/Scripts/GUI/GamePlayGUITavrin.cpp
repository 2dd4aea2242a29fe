/*
 * Wires the match's skills, timers and signals together and decides at each opening what starts
 * afresh and what survives a revive. SetUp makes the subscriptions, OnOpen reads the positional
 * parameters and starts the counts, and OnClose ends what must not outlive a match that was left.
 * The match and the player are looked up at each use, so no pointer to either is kept here. Skills
 * act through their OnUse and OnEnd callbacks, and the weapon skill's pair swaps the packs for a
 * weapon and back.
 */
#include "game/Scripts/GUI/GamePlayGUITavrin.h"

#include <any>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Characters/JoyStickController.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Characters/RotationInputTavrin.h"
#include "game/Scripts/Combat/SkillCallerTavrin.h"
#include "game/Scripts/Combat/Timer.h"
#include "game/Scripts/GUI/GameStatusBarTavrin.h"
#include "game/Scripts/GUI/StartGameCountDownTavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

namespace {

GamePlayControllerTavrin* Match()
{
    return GamePlayControllerTavrin::Ins();
}

PlayerTavrin* Player()
{
    GamePlayControllerTavrin* match = Match();
    return match ? match->CurrentPlayer() : nullptr;
}

Team PlayerTeam()
{
    GamePlayControllerTavrin* match = Match();
    return match ? match->GetCurTeam() : Team::Hider;
}

// any_cast needs the exact stored type: play seconds put in as the int32_t 180 are read as 180,
// but the same number put in as a float or a 64-bit integer silently gives the fallback. A null or
// too short parameter list gives the fallback too.
template <class T>
T ParamOr(const DorskExtension::GUI::GUIParams* params, size_t index, T fallback)
{
    if (!params || index >= params->size()) return fallback;
    const T* value = std::any_cast<T>(&(*params)[index]);
    return value ? *value : fallback;
}

// The roster hands its live lists by pointer.
const std::vector<CharacterTavrin*>& ListParam(const DorskExtension::GUI::GUIParams* params, size_t index)
{
    static const std::vector<CharacterTavrin*> none;
    if (!params || index >= params->size()) return none;
    const std::any& value = (*params)[index];
    if (const auto* list = std::any_cast<const std::vector<CharacterTavrin*>*>(&value); list && *list)
        return **list;
    if (const auto* list = std::any_cast<std::vector<CharacterTavrin*>*>(&value); list && *list)
        return **list;
    // A list stored by value comes back as a reference into the parameter itself, valid only as
    // long as the parameters live.
    if (const auto* list = std::any_cast<std::vector<CharacterTavrin*>>(&value)) return *list;
    return none;
}

void SetShown(engine::GameObject* object, bool shown)
{
    if (object) object->SetActive(shown);
}

}  // namespace

void GamePlayGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    // The skills' analytics names keep the team of the run's first match (and each other's word).
    const std::string team(ToString(PlayerTeam()));
    // Looks the match up when asked, since the one present during SetUp need not be the one played
    // later. No match means no skill.
    auto canUse = [] {
        GamePlayControllerTavrin* match = Match();
        return match && match->CanUseSkill();
    };
    if (scanSkillCaller) {
        scanSkillCaller->SetUp(ConstantsTavrin::TIME_USE_SCAN_SKILL, 10, "invinsible_" + team)
            .OnUse([this] { TurnOnScan(); })
            .OnEnd([this] { TurnOffScan(); })
            .CanUse(canUse);
    }
    if (invisibleSkillCaller) {
        invisibleSkillCaller->SetUp(ConstantsTavrin::TIME_USE_INVISIBLE_SKILL, 10, "scan_" + team)
            .OnUse([this] { TurnOnInvisible(); })
            .OnEnd([this] { TurnOffInvisible(); })
            .CanUse(canUse);
    }
    if (getWeaponCaller) {
        getWeaponCaller->SetUp(ConstantsTavrin::TIME_USE_WEAPON, 10, "weapon")
            .OnUse([this] { OnUseGetWeapon(); })
            .OnEnd([this] { OnEndGetWeapon(); })
            .CanUse(canUse);
    }
    if (packLeftButton) packLeftButton->onClick.Add(this, &GamePlayGUITavrin::OnClickPackLeftButton);
    if (packRightButton) packRightButton->onClick.Add(this, &GamePlayGUITavrin::OnClickPackRightButton);
    if (pauseButton) pauseButton->onClick.Add(this, &GamePlayGUITavrin::OnClickPauseButton);
    // These three signals are static and can outlive the screen, so OnDestroy has to remove this
    // object from each of them.
    PlayerTavrin::OnEquipWeapon.Add(this, &GamePlayGUITavrin::OnPlayerEquipWeapon);
    JoyStickController::OnChangeMoveInput.Add(this, &GamePlayGUITavrin::TurnOffTutorial);
    RotationInputTavrin::OnChangeInput.Add(this, &GamePlayGUITavrin::TurnOffTutorial);
}

void GamePlayGUITavrin::OnDestroy()
{
    PlayerTavrin::OnEquipWeapon.RemoveAll(this);
    JoyStickController::OnChangeMoveInput.RemoveAll(this);
    RotationInputTavrin::OnChangeInput.RemoveAll(this);
}

void GamePlayGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    StopReloads();
    const bool tutorial = IsTutorial();
    SetShown(tutorialGroup, tutorial);
    // Hidden at every opening; the end of the start count brings it back. On a tutorial level no
    // count starts, so the button stays hidden and OnBack declines the key as well.
    SetShown(pauseButton ? &pauseButton->gameObject() : nullptr, false);
    if (!tutorial && startGameCountDown) {
        startGameCountDown->CountDown(ConstantsTavrin::TIME_BLIND_FOLD, [this] {
            SetShown(pauseButton ? &pauseButton->gameObject() : nullptr, true);
        });
    }
    const Team team = PlayerTeam();
    SetShown(packGroup, team == Team::Hider);

    // Parameter 0 is the new-match flag, taken as true when left out. A revive returns inside this
    // branch, so the status bar, the skills' pending ends and the button looks stay as they were;
    // the steps above run for both.
    if (!ParamOr(initParams, 0, true)) {
        if (team == Team::Seeker) {
            engine::Log::Info("Timer seeker");
            if (playTimer) playTimer->CountDown(ConstantsTavrin::TIME_BONUS_REVIVE, {});
        } else {
            engine::Log::Info("Timer hider");
            if (playTimer) playTimer->ContinueCountDown();
        }
        return;
    }
    // A new match: nothing of the last one may still end in it.
    CancelSkillEnds();
    if (statusBar) statusBar->SetUp(ListParam(initParams, 2), ListParam(initParams, 3));
    // Has to follow the packGroup line and StopReloads above: it hides the packs a hider was just
    // shown and starts a reload on the weapon caller.
    if (ParamOr(initParams, 5, false)) OnPlayerEquipWeapon(15);
    SetShown(getWeaponCaller ? &getWeaponCaller->gameObject() : nullptr, team == Team::Hider);
    if (playTimer) {
        playTimer->ContinueCountDown();
        // The callback captures nothing and raises a static signal, so it stays valid when the
        // count ends behind a closed screen. A missing play time counts as 0 seconds.
        playTimer->CountDown(ParamOr<int32_t>(initParams, 1, 0), [] { OnTimeUp.Invoke(); });
    }
    SetShown(itemGroup, !tutorial);
    SetButtonLooks(static_cast<int>(team));
}

void GamePlayGUITavrin::OnClose()
{
    if (playTimer) playTimer->StopCountDown(true);
    StopReloads();
    if (startGameCountDown) startGameCountDown->Cancel();
    // Closed at the end of a match the match is still marked as playing; closed while it is not, the
    // player left it (the pause screen's home): nothing of it may go on.
    GamePlayControllerTavrin* match = Match();
    if (!match || !match->IsPlaying()) {
        if (playTimer) playTimer->CancelCountDown();
        CancelSkillEnds();
    }
}

void GamePlayGUITavrin::OnClickPackLeftButton()
{
    if (PlayerTavrin* player = Player()) player->UsePack(PackType::Left);
}

void GamePlayGUITavrin::OnClickPackRightButton()
{
    if (PlayerTavrin* player = Player()) player->UsePack(PackType::Right);
}

bool GamePlayGUITavrin::OnBack()
{
    const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    if (!match || !match->IsPlaying()) return false;
    // The key stands for the pause button: not while the start count or a tutorial hides it.
    if (!pauseButton || !pauseButton->gameObject().activeInHierarchy()) return false;
    OnClickPauseButton();
    return true;
}

void GamePlayGUITavrin::OnClickPauseButton()
{
    if (auto* screens = DorskExtension::GUI::GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Pause);
}

void GamePlayGUITavrin::TurnOnScan()
{
    GamePlayControllerTavrin::TurnOnOffScan.Invoke(true);
}

void GamePlayGUITavrin::TurnOffScan()
{
    GamePlayControllerTavrin::TurnOnOffScan.Invoke(false);
}

void GamePlayGUITavrin::TurnOnInvisible()
{
    if (PlayerTavrin* player = Player()) player->SetVisible(false);
}

void GamePlayGUITavrin::TurnOffInvisible()
{
    if (PlayerTavrin* player = Player()) player->SetVisible(true);
}

void GamePlayGUITavrin::OnUseGetWeapon()
{
    SetShown(packGroup, false);
    if (PlayerTavrin* player = Player()) player->EquipRandomWeapon();
}

// Reached in two ways: when a use of the weapon skill ends, and when the reload that
// OnPlayerEquipWeapon started ends. Both give the packs back.
void GamePlayGUITavrin::OnEndGetWeapon()
{
    SetShown(packGroup, true);
    if (PlayerTavrin* player = Player()) player->EquipPacks(true);
}

void GamePlayGUITavrin::OnPlayerEquipWeapon(int32_t time)
{
    SetShown(packGroup, false);
    if (getWeaponCaller) getWeaponCaller->Reload(time, [this] { OnEndGetWeapon(); });
}

void GamePlayGUITavrin::Update()
{
    // The hint's own active flag is the only state: once it is hidden, the keys are not read here
    // until OnOpen shows it again.
    if (!tutorialGroup || !tutorialGroup->activeSelf()) return;
    const float horizontal = engine::Input::GetAxis("Horizontal");
    const float vertical = engine::Input::GetAxis("Vertical");
    // Axis values up to 0.01 either way count as no input: 0.005 keeps the hint, 0.5 hides it.
    if (std::abs(horizontal) > 0.01f || std::abs(vertical) > 0.01f) TurnOffTutorial({horizontal, vertical});
}

// The vector is ignored; the parameter lets the method fit the signals of the stick and the aiming
// area.
void GamePlayGUITavrin::TurnOffTutorial(engine::Vector2)
{
    SetShown(tutorialGroup, false);
}

void GamePlayGUITavrin::PausePlayCountDown()
{
    if (playTimer) playTimer->StopCountDown(false);
}

void GamePlayGUITavrin::ContinuePlayCountDown()
{
    if (playTimer) playTimer->ContinueCountDown();
}

GamePlayGUITavrin* GamePlayGUITavrin::Existing()
{
    auto* screens = DorskExtension::GUI::GUIController::Ins();
    if (!screens) return nullptr;
    for (const auto& [name, gui] : screens->listGuis())
        if (name == GUINamesTavrin::GamePlay) return dynamic_cast<GamePlayGUITavrin*>(gui.Get());
    return nullptr;
}

int32_t GamePlayGUITavrin::RemainingSeconds() const
{
    return playTimer ? playTimer->CurrentSecond() : 0;
}

void GamePlayGUITavrin::StopReloads()
{
    for (SkillCallerTavrin* skill : {scanSkillCaller, invisibleSkillCaller, getWeaponCaller})
        if (skill) skill->StopReload();
}

// Kept apart from StopReloads because a revive calls only that one, so the pending ends of skills
// already in use survive it.
void GamePlayGUITavrin::CancelSkillEnds()
{
    for (SkillCallerTavrin* skill : {scanSkillCaller, invisibleSkillCaller, getWeaponCaller})
        if (skill) skill->CancelUseEnds();
}

void GamePlayGUITavrin::SetButtonLooks(int team)
{
    // The team value is the index, so Hider, 1, takes the second entry of each list. A negative
    // value turns into a huge size_t and fails the same bounds check as one past the end, leaving
    // the look unchanged.
    const auto i = static_cast<size_t>(team);
    auto look = [i](engine::ui::Image* image, const std::vector<engine::ui::Sprite>& sprites) {
        if (!image || i >= sprites.size()) return;
        image->SetSprite(sprites[i]);
        image->SetNativeSize();
    };
    look(invisibleButtonImage, skillButtonSprites);
    look(scanButtonImage, skillButtonSprites);
    look(invisibleIconImage, invisibleIconSprites);
    look(scanIconImage, scanIconSprites);
    if (i < textOutlineColor.size()) {
        for (engine::ui::Outline* outline : {invisibleTextOutline, scanTextOutline})
            if (outline) outline->SetEffectColor(textOutlineColor[i]);
    }
}

bool GamePlayGUITavrin::IsTutorial() const
{
    // No match, or a match without level data, counts as an ordinary level.
    GamePlayControllerTavrin* match = Match();
    const LevelData* level = match ? match->CurrentLevelData() : nullptr;
    return level && level->IsTutorial;
}
