/*
 * Holds the screen size and optional safe area in one shared state, which the static Screen
 * methods read and write.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    std::optional<ui::Rect> safeArea;
};

ScreenState& State()
{
    // Built on the first call, so it is ready whenever a method first needs it.
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width()
{
    return State().width;
}
int Screen::height()
{
    return State().height;
}
Vector2 Screen::size()
{
    return {static_cast<float>(State().width), static_cast<float>(State().height)};
}

void Screen::SetSize(int width, int height)
{
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

ui::Rect Screen::safeArea()
{
    const auto& state = State();
    ui::Rect full{0.f, 0.f, static_cast<float>(state.width), static_cast<float>(state.height)};
    if (!state.safeArea) return full;
    // A safe area from before a resize must not reach outside the new screen.
    Vector2 min = glm::clamp(state.safeArea->min(), full.min(), full.max());
    // Using min as the lower bound prevents a negative size. An area from (0, 100) to (1080, 1820)
    // on an 800 x 600 screen becomes (0, 100) to (800, 600).
    Vector2 max = glm::clamp(state.safeArea->max(), min, full.max());
    return ui::Rect::MinMax(min, max);
}

void Screen::SetSafeArea(ui::Rect area)
{
    State().safeArea = area;
}

void Screen::Reset()
{
    State() = ScreenState{};
}

}  // namespace engine
