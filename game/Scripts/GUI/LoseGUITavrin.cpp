/*
 * Runs the lose screen as a small state machine over three flags. OnOpen picks the revive or the
 * final layout and stops game time; the ring or the no-thanks button leads through GiveUpRevive to
 * the final layout. isGiveUp closes the revive offer, waitingForAd marks an advertisement in
 * progress, and leaving makes sure that only one way out is taken. OnClose stops the tweens and
 * restores game time.
 */
#include "game/Scripts/GUI/LoseGUITavrin.h"

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

namespace {

void ScaleNow(engine::Transform* container, float scale)
{
    if (container) container->SetLocalScale(engine::Vector3(scale));
}

}  // namespace

void LoseGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (noThanksButton) noThanksButton->onClick.Add(this, &LoseGUITavrin::OnClickNoThanks);
    if (reviveButton) reviveButton->onClick.Add(this, &LoseGUITavrin::OnClickRevive);
    if (homeButton) homeButton->onClick.Add(this, &LoseGUITavrin::OnClickHome);
}

void LoseGUITavrin::OnDestroy()
{
    // The ring's completion calls back into this object, so it must not outlive it.
    KillTweens();
}

void LoseGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    waitingForAd = false;
    leaving = false;
    if (titleText) {
        const auto* match = GamePlayControllerTavrin::Ins();
        const PlayerTavrin* player = match ? match->CurrentPlayer() : nullptr;
        // Without a match the role counts as hider and the title reads "Caught!". A seeker whose
        // player is still alive, or is missing, gets "Time's up!".
        const bool seeker = match && match->GetCurTeam() == Team::Seeker;
        titleText->SetText(!seeker ? "Caught!"
                                   : (player && !player->IsAlive() ? "Knocked out!" : "Time's up!"));
    }
    if (initParams && !initParams->empty()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a first
        // argument that is not a bool selects no layout.
        if (const bool* revive = std::any_cast<bool>(&(*initParams)[0])) {
            if (*revive) {
                SetUpRevive();
            } else {
                SetUpLose();
            }
        }
    }
    engine::Time::SetTimeScale(0.f);
}

void LoseGUITavrin::OnClose()
{
    KillTweens();  // never a give-up from closing
    engine::Time::SetTimeScale(1.f);
}

void LoseGUITavrin::SetUpRevive()
{
    // Clears what an earlier opening left running before the scales are set, or an old tween could
    // move them again.
    KillTweens();
    ScaleNow(noThanksButtonParent, 0.f);
    ScaleNow(homeButtonParent, 0.f);
    ScaleNow(reviveButtonParent, 1.f);
    engine::Transform* noThanks = noThanksButtonParent;
    engine::DOVirtual::DelayedCall(1.5f, [noThanks] {
        if (noThanks) engine::DOScale(*noThanks, 1.f, 0.5f).SetUpdate(true);
    }).SetId(GetInstanceID());
    // Reopens the offer: the no-thanks and revive handlers both ignore clicks while this is true.
    isGiveUp = false;
    if (progressImage) {
        progressImage->SetFillAmount(1.f);
        // Kept in a handle of its own so that a no-thanks click can stop the ring alone. Draining
        // to 0 counts as giving up.
        currentTween = engine::ui::DOFillAmount(*progressImage, 0.f, timeWaitRevive)
                           .SetEase(engine::Ease::Linear)
                           .SetUpdate(true)
                           .OnComplete([this] { GiveUpRevive(); });
    }
}

void LoseGUITavrin::SetUpLose()
{
    KillTweens();
    // Marks the offer as closed from the start, so a click that still reaches either hidden button
    // does nothing.
    isGiveUp = true;
    ScaleNow(noThanksButtonParent, 0.f);
    ScaleNow(homeButtonParent, 1.f);
    ScaleNow(reviveButtonParent, 0.f);
}

void LoseGUITavrin::GiveUpRevive()
{
    engine::Log::Info("OnGiveUpRevive");
    isGiveUp = true;
    engine::Tween::Kill(GetInstanceID());  // a no-thanks still waiting to grow in
    // The three moves share this id so that KillTweens can stop them together when the screen
    // closes or is set up again.
    const int id = GetInstanceID();
    if (reviveButtonParent) engine::DOScale(*reviveButtonParent, 0.f, 0.5f).SetUpdate(true).SetId(id);
    if (noThanksButtonParent) engine::DOScale(*noThanksButtonParent, 0.f, 0.5f).SetUpdate(true).SetId(id);
    if (homeButtonParent) engine::DOScale(*homeButtonParent, 1.f, 0.5f).SetUpdate(true).SetId(id);
}

void LoseGUITavrin::OnClickNoThanks()
{
    // Ignores a second click, and one that comes after the ring has run out.
    if (isGiveUp) return;
    // Stopped first, so the ring cannot finish later and give up a second time.
    currentTween.Kill();
    GiveUpRevive();
}

void LoseGUITavrin::OnClickRevive()
{
    if (isGiveUp || waitingForAd || leaving || !isOpenning) return;
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    GameEventsTavrin::Send("kelvorn_level_" + std::to_string(data ? data->CurrentLevel() : 0) +
                           "_use_revive_" + std::string(ToString(match ? match->GetCurTeam() : Team::Hider)));
    // Sets leaving before anything else, so no other button can act while the match resumes and
    // the screen closes.
    auto revive = [this] {
        leaving = true;
        if (GamePlayControllerTavrin* controller = GamePlayControllerTavrin::Ins()) controller->Revive();
        Close(nullptr);
    };
    MaxMediationController* ads = MaxMediationController::Ins();
    // With no advertisement service the revive is granted at once.
    if (!ads) {
        revive();
        return;
    }
    waitingForAd = true;
    // The advertisement may finish after this screen is destroyed, so the callback tests the Ref
    // before touching any member.
    engine::Ref<LoseGUITavrin> self(this);
    // A success revives even when the ring ran out meanwhile: the advertisement was watched.
    ads->ShowRewardedAd("revive", [self, revive](bool success) {
        if (!self) return;
        self->waitingForAd = false;
        // The screen must still be open and not on its way home; otherwise a late success would
        // revive a match already given up.
        if (success && self->isOpenning && !self->leaving) revive();
    });
}

void LoseGUITavrin::OnClickHome()
{
    if (leaving || !isOpenning) return;
    // Also makes a rewarded advertisement that finishes later have no effect.
    leaving = true;
    Close(nullptr);
    // The lost match is over for good.
    if (GamePlayGUITavrin* hud = GamePlayGUITavrin::Existing()) hud->CancelSkillEnds();
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins()) match->LoadLevel();
    if (auto* screens = DorskExtension::GUI::GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Home);
}

void LoseGUITavrin::KillTweens()
{
    // The ring has its own handle, while the delayed call and the give-up moves are found by the
    // instance id, so both kills are needed.
    currentTween.Kill();
    engine::Tween::Kill(GetInstanceID());
}
