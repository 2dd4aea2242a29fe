/*
 * Fades the text, outline and image of an object from one alpha to another with tweens. FadeAll
 * first stops what still runs on the parent, then passes the parent and its children one by one to
 * Fade. Fade sets the start alpha at once and leaves the rest of the change to the tweens it
 * creates.
 */
#include "game/DorskExtension/UI/AnimHelper.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace DorskExtension::UI::Animation {

void AnimHelper::FadeAll(engine::GameObject& obj, float originalAlpha, float targetAlpha, float time)
{
    // Fades target the graphic components, not the object itself: kill those too, or a second fade
    // would fight the one still running.
    engine::Tween::KillTarget(obj);
    engine::Tween::KillTarget(obj.transform());
    if (auto* text = obj.GetComponent<engine::ui::Text>()) engine::Tween::KillTarget(*text);
    if (auto* outline = obj.GetComponent<engine::ui::Outline>()) engine::Tween::KillTarget(*outline);
    if (auto* image = obj.GetComponent<engine::ui::Image>()) engine::Tween::KillTarget(*image);

    Fade(obj, originalAlpha, targetAlpha, time);
    for (engine::Transform* child : obj.transform().children()) {
        Fade(child->gameObject(), originalAlpha, targetAlpha, time);
    }
}

void AnimHelper::Fade(engine::GameObject& obj, float originalAlpha, float targetAlpha, float time)
{
    // The test is a substring match, so "icon_non_fade_2" is skipped too. It covers this object
    // alone: FadeAll still goes on to the children of a skipped parent.
    if (obj.name().find("non_fade") != std::string::npos) return;
    if (auto* text = obj.GetComponent<engine::ui::Text>()) {
        text->SetAlpha(originalAlpha);
        engine::ui::DOFade(*text, targetAlpha, time).SetEase(engine::Ease::Linear);
    }
    if (auto* outline = obj.GetComponent<engine::ui::Outline>()) {
        // The colour is read, changed in its alpha only and written back whole, so the outline
        // keeps its red, green and blue.
        engine::Color color = outline->effectColor();
        color.a = originalAlpha;
        outline->SetEffectColor(color);
        engine::ui::DOFade(*outline, targetAlpha, time).SetEase(engine::Ease::Linear);
    }
    if (auto* image = obj.GetComponent<engine::ui::Image>()) {
        image->SetAlpha(originalAlpha);
        engine::ui::DOFade(*image, targetAlpha, time).SetEase(engine::Ease::Linear);
    }
}

}  // namespace DorskExtension::UI::Animation
