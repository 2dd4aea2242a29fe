/*
 * Shows a combo badge and hides it again by a coroutine. ShowCombo sets the picture and text, then
 * replaces any running show with a new one; Show drives the pop, the hold and the hiding.
 */
#include "game/DorskExtension/UI/ComboEffect.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ComboEffect::Start()
{
    // A badge whose first show activated it is already showing: hiding it here would swallow that show.
    if (!showRequested) gameObject().SetActive(false);
}

int ComboEffect::IndexFor(int comboCount)
{
    // Bounds belong to the higher step: 49 gives 0, 50 gives 1, 299 gives 3 and 300 gives 4.
    if (comboCount < 50) return 0;
    if (comboCount < 100) return 1;
    if (comboCount < 150) return 2;
    if (comboCount < 300) return 3;
    return 4;
}

void ComboEffect::ShowCombo(int comboCount)
{
    // Set before the activation, because Start may follow from it and would hide the badge if the
    // flag were still false.
    showRequested = true;
    gameObject().SetActive(true);
    const size_t index = static_cast<size_t>(IndexFor(comboCount));
    if (comboImage && index < comboSprites.size()) comboImage->SetSprite(comboSprites[index]);
    if (comboText) {
        if (index < comboColors.size()) comboText->SetColor(comboColors[index]);
        comboText->SetText("x" + std::to_string(comboCount));
    }
    // The coroutine and its tween are stopped separately: a leftover coroutine would hide the new
    // show early, a leftover tween would fight over the scale.
    StopCoroutine(ieShow);
    tween.Kill();
    ieShow = StartCoroutine(Show());
}

engine::Routine ComboEffect::Show()
{
    engine::Transform& t = transform();
    t.SetLocalScale(engine::Vector3(1.f));
    tween = engine::DOScale(t, scale, timeScale).SetUpdate(true);
    // With the defaults the waits add up to 0.1 + 0.1 + 1 = 1.2 seconds.
    co_await engine::WaitForSeconds(timeScale);
    tween = engine::DOScale(t, 1.f, timeScale).SetUpdate(true);
    co_await engine::WaitForSeconds(timeScale);
    co_await engine::WaitForSeconds(timeShow);
    gameObject().SetActive(false);
}
