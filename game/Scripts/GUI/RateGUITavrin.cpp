/*
 * Turns a tapped star or a refusal into one closing sequence. Each star reports its zero-based
 * position to OnSelectStar, which paints the row and picks the outcome, while the refuse button
 * and the back button go straight to a refusal. Both outcomes run CoClose and differ there only in
 * the event sent and in what follows the closing. isWaitClose is the lock they share.
 */
#include "game/Scripts/GUI/RateGUITavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Data/PlayerPrefsKeysTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/StarButtonTavrin.h"

void RateGUITavrin::Start()
{
    for (size_t i = 0; i < stars.size(); ++i) {
        StarButtonTavrin* star = stars[i].Get();
        if (!star) continue;
        star->SetStar(static_cast<int>(i));
        star->OnSelect = [this](int chosen) { OnSelectStar(chosen); };
    }
    if (refuseButton) refuseButton->onClick.Add(this, [this] { OnClickRefuse(); });
}

void RateGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams*)
{
    // -1 lies below every position, so the row starts with no full star.
    SetStars(-1);
    if (engine::Transform* popup = mainPopup.Get()) {
        popup->SetLocalScale(engine::Vector3(0.f));
        engine::DOScale(*popup, 1.f, 0.5f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

bool RateGUITavrin::OnBack()
{
    OnClickRefuse();
    return true;
}

void RateGUITavrin::SetStars(int lastFull)
{
    // Indexes 0 and 1 are both read below; with a shorter list the stars keep their present look.
    if (starSprites.size() < 2) return;
    for (size_t i = 0; i < stars.size(); ++i) {
        // With lastFull 2, positions 0, 1 and 2 turn full and the later ones empty.
        if (StarButtonTavrin* star = stars[i].Get())
            star->SetSprite(starSprites[static_cast<int>(i) <= lastFull ? 1 : 0]);
    }
}

void RateGUITavrin::OnSelectStar(int star)
{
    if (isWaitClose || !isOpenning) return;
    engine::Log::Info("Rate request is accepted");
    SetStars(star);
    // The third star (position 2) and above.
    StartCoroutine(star > 1 ? CoWaitForRate() : CoWaitForRefuse());
}

void RateGUITavrin::OnClickRefuse()
{
    if (isWaitClose || !isOpenning) return;
    engine::Log::Info("Rate request is refused");
    StartCoroutine(CoWaitForRefuse());
}

engine::Routine RateGUITavrin::CoWaitForRate()
{
    return CoClose(true);
}

engine::Routine RateGUITavrin::CoWaitForRefuse()
{
    return CoClose(false);
}

engine::Routine RateGUITavrin::CoClose(bool rated)
{
    isWaitClose = true;
    GameEventsTavrin::Send(rated ? "kelvornrate_yes" : "kelvornrate_no");
    co_await engine::WaitForSecondsRealtime(kPause);
    // The closing step may run from the tween after this routine has ended, so it holds a Ref and
    // checks that the screen still exists.
    engine::Ref<RateGUITavrin> self(this);
    auto finish = [self, rated] {
        RateGUITavrin* screen = self.Get();
        if (!screen) return;
        screen->Close(nullptr);
        // Released only after Close, so the lock covers the whole pause and shrink.
        screen->isWaitClose = false;
        if (rated) {
            engine::PlayerPrefs::SetInt(PlayerPrefsKeysTavrin::IsRated, 1);
            GameEventsTavrin::OpenStorePage();
        }
    };
    if (engine::Transform* popup = mainPopup.Get()) {
        engine::DOScale(*popup, 0.f, kShrink)
            .SetEase(engine::Ease::InBack)
            .SetUpdate(true)
            .OnComplete(finish);
    } else {
        // With no pop-up to shrink there is no tween to wait for, so the screen closes right after
        // the pause.
        finish();
    }
}
