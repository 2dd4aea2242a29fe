#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A canvas of `count` buttons in rows of 10 under one panel per row (plus a label-less image per
// button), the shape of a busy screen. Returns the centre of the last (topmost) button.
Vector2 BuildCanvas(World& world, int count)
{
    auto& root = world.CreateGameObjectWith<RectTransform>("Canvas");
    root.AddComponent<Canvas>();
    int rows = (count + 9) / 10;
    int made = 0;
    Vector2 last(0.f);
    for (int r = 0; r < rows; ++r) {
        auto& row = world.CreateGameObjectWith<RectTransform>("row" + std::to_string(r), &root.transform());
        auto& rowRect = static_cast<RectTransform&>(row.transform());
        rowRect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
        rowRect.SetSizeDelta({0.f, 40.f});
        rowRect.SetAnchoredPosition({0.f, -20.f - 40.f * static_cast<float>(r % 45)});
        for (int c = 0; c < 10 && made < count; ++c, ++made) {
            auto& cell = world.CreateGameObjectWith<RectTransform>("cell", &row.transform());
            auto& rect = static_cast<RectTransform&>(cell.transform());
            rect.SetSizeDelta({100.f, 36.f});
            rect.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
            rect.SetAnchoredPosition({60.f + 106.f * static_cast<float>(c), 0.f});
            cell.AddComponent<Image>();
            cell.AddComponent<Button>();
            last = rect.screenRect().center();
        }
    }
    return last;
}

// One ray cast through every element: the topmost-target query behind each pointer event.
void BM_RaycastOverElements(benchmark::State& state)
{
    Screen::Reset();
    World world(std::make_shared<SteppedClock>());
    Vector2 point = BuildCanvas(world, static_cast<int>(state.range(0)));
    world.RunFrame();
    EventSystem& events = world.Subsystem<EventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast(point));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastOverElements)->Arg(200)->Arg(500);

// One frame's pointer pass with a finger going down (layout pass, ray cast, down handlers).
void BM_PointerDownFrame(benchmark::State& state)
{
    Screen::Reset();
    Input::Reset();
    World world(std::make_shared<SteppedClock>());
    Vector2 point = BuildCanvas(world, static_cast<int>(state.range(0)));
    world.RunFrame();
    EventSystem& events = world.Subsystem<EventSystem>();
    int finger = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Input::TouchUp(finger, point);
        Input::BeginFrame();
        Input::BeginFrame();
        events.Process();  // the release, off the clock
        ++finger;
        Input::TouchDown(finger, point);
        Input::BeginFrame();
        state.ResumeTiming();
        events.Process();
    }
    Input::Reset();
}
BENCHMARK(BM_PointerDownFrame)->Arg(200)->Arg(500);

}  // namespace
