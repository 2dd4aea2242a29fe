/*
 * Moves a screen's root between its rest position and a point one canvas size away. Awake stores
 * the rest position, Open and Close choose the two end points, and Move runs the tween and hands
 * it the finish. Open and Close share one tween id, so at most one move per component is running.
 */
#include "game/DorskExtension/GUI/Animation/SlideAnim.h"

#include <cstdint>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

using DorskExtension::GUI::GUIAction;
using engine::Vector2;

void SlideAnim::Awake()
{
    // Must run before the first Open, which would otherwise slide to (0, 0) instead of the
    // template's position.
    if (auto* rect = rootMotion.Get()) rootAnchorPosition = engine::Vector3(rect->anchoredPosition(), 0.f);
}

void SlideAnim::Open(GUIAction finish)
{
    Move(GetPosition(openDirection), Vector2(rootAnchorPosition), openEase, std::move(finish));
}

void SlideAnim::Close(GUIAction finish)
{
    Move(Vector2(rootAnchorPosition), GetPosition(closeDirection), closeEase, std::move(finish));
}

Vector2 SlideAnim::GetPosition(SlideAnimDirection direction) const
{
    // Canvas units, not pixels: on a screen smaller than the reference resolution a pixel offset
    // would leave part of the screen showing.
    Vector2 size = engine::Screen::size();
    // The canvas size replaces the screen size when there is one; for a canvas 1920 wide, Left
    // gives (-1920, 0).
    if (auto* rect = rootMotion.Get()) {
        if (auto* canvas = rect->canvas()) size = canvas->size();
    }
    switch (direction) {
        case SlideAnimDirection::Left: return {-size.x, 0.f};
        case SlideAnimDirection::Right: return {size.x, 0.f};
        case SlideAnimDirection::Up: return {0.f, size.y};
        case SlideAnimDirection::Down:
        default: return {0.f, -size.y};
    }
}

void SlideAnim::Move(Vector2 from, Vector2 to, engine::Ease ease, GUIAction finish)
{
    const int64_t id = GetInstanceID();
    // Killed before the rootMotion check, so even a move that cannot run cancels the previous one.
    engine::Tween::Kill(id);
    engine::ui::RectTransform* rect = rootMotion.Get();
    if (!rect) {
        // Without something to move the screen would never finish opening or closing.
        engine::Log::Error("SlideAnim: '" + name() +
                           "' has no rootMotion; the screen switches without sliding");
        if (finish) finish();
        return;
    }
    // The content jumps to the start point, even when a killed move left it halfway.
    rect->SetAnchoredPosition(from);
    auto tween = engine::Tween::To<Vector2>(
                     *rect, [rect] { return rect->anchoredPosition(); },
                     [rect](Vector2 value) { rect->SetAnchoredPosition(value); }, to, timeMove)
                     .SetEase(ease)
                     .SetUpdate(true)
                     .SetId(id);
    if (finish) tween.OnComplete(std::move(finish));
}
