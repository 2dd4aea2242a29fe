/*
 * Polls the safe area and rewrites the element's anchors only when it has changed; on an object
 * without a RectTransform it logs once and then does nothing.
 */
#include "game/DorskExtension/UI/UpdateCanvasSafeSize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

void UpdateCanvasSafeSize::Awake()
{
    Panel = dynamic_cast<engine::ui::RectTransform*>(&transform());
    if (!Panel) engine::Log::Error("UpdateCanvasSafeSize: '" + name() + "' is not an interface element");
    Refresh();
}

void UpdateCanvasSafeSize::Update()
{
    Refresh();
}

void UpdateCanvasSafeSize::Refresh()
{
    if (!Panel) return;
    const engine::ui::Rect safe = engine::Screen::safeArea();
    if (safe == LastSafeArea) return;
    LastSafeArea = safe;
    const engine::Vector2 screen = engine::Screen::size();
    // On a 1000 x 2000 screen, a safe area from (0, 100) to (1000, 1900) gives anchors (0, 0.05)
    // and (1, 0.95).
    Panel->SetAnchors(safe.min() / screen, safe.max() / screen);
}
