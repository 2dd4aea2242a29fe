/*
 * Runs the role choice from the opening animation to the start of the match. The paid roles pass
 * through ChoosePaid, which waits for the advertisement's result, and the random role skips that
 * step; both end in the private Start, which hands the role to the match controller and closes the
 * screen. The scale tweens carry the instance id, so KillTweens can stop them together.
 */
#include "game/Scripts/GUI/SelectTeamGUITavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

void SelectTeamGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (randomRoleButton)
        randomRoleButton->onClick.Add(this, &SelectTeamGUITavrin::OnClickSelectRandomCharacterButton);
    if (humanRoleButton) humanRoleButton->onClick.Add(this, &SelectTeamGUITavrin::OnClickSelectHiderButton);
    if (ghostRoleButton) ghostRoleButton->onClick.Add(this, &SelectTeamGUITavrin::OnClickSelectSeekerButton);
}

void SelectTeamGUITavrin::OnDestroy()
{
    // The delayed call captures this and a raw transform pointer, so it must not outlive the
    // screen.
    KillTweens();
}

void SelectTeamGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams*)
{
    chosen = false;
    waitingForAd = false;
    // Tweens left from an earlier opening would work against the scales set to zero below.
    KillTweens();
    for (engine::Transform* element : scaleUpTrans) {
        if (!element) continue;
        element->SetLocalScale(engine::Vector3(0.f));
        engine::DOScale(*element, 1.f, 0.5f).SetId(GetInstanceID());
    }
    if (randomRoleParent) {
        randomRoleParent->SetLocalScale(engine::Vector3(0.f));
        engine::Transform* parent = randomRoleParent;
        // The handle is kept so that closing the screen before the delay ends cancels the call.
        showRandom = engine::DOVirtual::DelayedCall(timeDelayShowNothanks, [parent, this] {
            engine::DOScale(*parent, 1.f, 0.5f).SetId(GetInstanceID());
        });
    }
}

void SelectTeamGUITavrin::OnClose()
{
    KillTweens();
}

void SelectTeamGUITavrin::OnClickSelectSeekerButton()
{
    ChoosePaid("kelvornbtn_choose_ghost", true);
}

void SelectTeamGUITavrin::OnClickSelectHiderButton()
{
    ChoosePaid("kelvornbtn_choose_human", false);
}

void SelectTeamGUITavrin::OnClickSelectRandomCharacterButton()
{
    if (chosen || waitingForAd || !isOpenning) return;
    // A draw of 1 makes the player a hider. This free hider gets no weapon, unlike the paid one.
    const bool hider = engine::Random::Range(0, 2) == 1;
    Start(!hider, false);
}

void SelectTeamGUITavrin::ChoosePaid(const char* event, bool seeker)
{
    if (chosen || waitingForAd || !isOpenning) return;
    GameEventsTavrin::Send(event);
    MaxMediationController* ads = MaxMediationController::Ins();
    if (!ads) {
        Start(seeker, true);
        return;
    }
    // Set before the request, so that a result delivered at once can still clear it.
    waitingForAd = true;
    engine::Ref<SelectTeamGUITavrin> self(this);
    ads->ShowRewardedAd("select_specific_roel", [self, seeker](bool success) {
        if (!self) return;
        self->waitingForAd = false;
        // A reward that arrives after the screen has closed starts no match.
        if (success && self->isOpenning) self->Start(seeker, true);
    });
}

void SelectTeamGUITavrin::Start(bool seeker, bool hiderWithWeapon)
{
    chosen = true;
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins()) {
        if (seeker) {
            match->StartPlayWithSeekerRole();
        } else {
            match->StartPlayWithHiderRole(hiderWithWeapon);
        }
    }
    Close(nullptr);
}

void SelectTeamGUITavrin::KillTweens()
{
    // The delayed call does not carry the instance id, so it is stopped through its handle and the
    // scale tweens through the id.
    showRandom.Kill();
    engine::Tween::Kill(GetInstanceID());
}
