// Offscreen frames on the machine's GL (llvmpipe here). BM_OffscreenFrame540x960: a plain box level
// with capsules and an interface canvas (the first renderer's scene, kept for comparison).
// BM_LevelFrame: the largest level as the game draws it (theme, shadows, props), twelve posed
// characters of both teams with hats, and a HUD, at phone and at full-HD portrait sizes. The frame
// budget is 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "content/Showcase.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

void AddBox(World& world, Vector3 position, Vector3 size, Color color, const std::shared_ptr<Mesh>& cube)
{
    GameObject& box = world.CreateGameObject("box");
    box.transform().SetPosition(position);
    box.transform().SetLocalScale(size);
    box.AddComponent<MeshFilter>(cube);
    auto material = Material::Create("Lit");
    material->SetColor(color);
    box.AddComponent<MeshRenderer>(material);
}

void BuildLevel(World& world)
{
    auto cube = MeshFactory::Cube();
    auto capsule = MeshFactory::Capsule(0.4f, 1.8f);
    AddBox(world, {0.f, -0.5f, 0.f}, {30.f, 1.f, 30.f}, {0.55f, 0.75f, 0.45f, 1.f}, cube);
    for (int i = 0; i < 20; ++i) {
        float x = static_cast<float>(i % 5) * 6.f - 12.f;
        float z = static_cast<float>(i / 5) * 6.f - 9.f;
        AddBox(world, {x, 1.f, z}, {3.f, 2.f, 0.5f}, {0.85f, 0.8f, 0.7f, 1.f}, cube);
    }
    for (int i = 0; i < 12; ++i) {
        GameObject& character = world.CreateGameObject("character" + std::to_string(i));
        character.transform().SetPosition(
            {static_cast<float>(i % 4) * 4.f - 6.f, 0.9f, static_cast<float>(i / 4) * 4.f - 4.f});
        if (i % 3 == 0) character.SetLayer(10);  // scanned: drawn through walls
        character.AddComponent<MeshFilter>(capsule);
        auto material = Material::Create("Lit");
        material->SetColor({0.9f, 0.3f + 0.05f * static_cast<float>(i), 0.3f, 1.f});
        character.AddComponent<MeshRenderer>(material);
    }
    GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.transform().SetPosition({0.f, 16.f, -14.f});
    cameraObject.transform().LookAt({0.f, 0.f, 0.f});
    cameraObject.AddComponent<Camera>();

    auto& canvasObject = world.CreateGameObjectWith<ui::RectTransform>("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    for (int i = 0; i < 40; ++i) {
        auto& element = world.CreateGameObjectWith<ui::RectTransform>("element", &canvasObject.transform());
        auto& rect = static_cast<ui::RectTransform&>(element.transform());
        rect.SetSizeDelta({200.f, 80.f});
        rect.SetAnchoredPosition(
            {static_cast<float>(i % 5) * 210.f - 420.f, static_cast<float>(i / 5) * 90.f - 400.f});
        if (i % 2 == 0) {
            auto& image = element.AddComponent<ui::Image>();
            image.SetColor({0.2f, 0.4f, 0.9f, 0.8f});
        } else {
            auto& text = element.AddComponent<ui::Text>();
            text.SetText("Level " + std::to_string(i));
            text.SetFontSize(36);
        }
    }
}

void BM_OffscreenFrame540x960(benchmark::State& state)
{
    Log::SetMinimumLevel(LogLevel::Warning);
    auto backend = GlBackend::CreateOffscreen(540, 960);
    if (!backend) {
        state.SkipWithError("no offscreen GL here");
        return;
    }
    auto clock = std::make_shared<SteppedClock>();
    World world(clock);
    Screen::SetSize(540, 960);
    BuildLevel(world);
    GlBackend* gl = backend.get();
    world.Subsystem<RenderSystem>().SetBackend(std::move(backend));
    for (int i = 0; i < 3; ++i) {  // warm up: shaders, font atlas
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
    }
    // Reading the pixels back waits for the rasteriser's threads, so the figure is the whole frame.
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
        benchmark::DoNotOptimize(gl->ReadPixels());
    }
    state.SetLabel("including the read-back of the pixels");
}
BENCHMARK(BM_OffscreenFrame540x960)->Unit(benchmark::kMillisecond);

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void RunLevelFrames(benchmark::State& state, int width, int height)
{
    Log::SetMinimumLevel(LogLevel::Warning);
    auto backend = GlBackend::CreateOffscreen(width, height);
    if (!backend) {
        state.SkipWithError("no offscreen GL here");
        return;
    }
    auto clock = std::make_shared<SteppedClock>();
    World world(clock);
    Screen::SetSize(1080, 1920);
    std::string error;
    if (!content::Showcase::Match(world, *clock, {}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlBackend* gl = backend.get();
    world.Subsystem<RenderSystem>().SetBackend(std::move(backend));
    for (int i = 0; i < 3; ++i) {  // warm up: shaders, meshes, font atlas
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
    }
    // The rasteriser's threads share the machine with whatever else runs; their CPU time per frame
    // says what the frame costs even when the wall clock is crowded.
    const double cpuBefore = ProcessCpuMs();
    int64_t frames = 0;
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
        benchmark::DoNotOptimize(gl->ReadPixels());
        ++frames;
    }
    // What the frame holds: every renderer's triangles before any culling, and the main pass's draws.
    double triangles = 0.;
    for (const Renderer* renderer : world.Subsystem<RenderSystem>().renderers())
        if (const auto* filter = renderer->gameObject().GetComponent<MeshFilter>(); filter && filter->mesh())
            triangles += static_cast<double>(filter->mesh()->triangleCount());
    state.counters["triangles"] = triangles;
    state.counters["draws"] =
        static_cast<double>(world.Subsystem<RenderSystem>().lastFrame().cameras.at(0).mainPass.size());
    state.counters["cpu_ms_per_frame"] =
        (ProcessCpuMs() - cpuBefore) / static_cast<double>(std::max<int64_t>(frames, 1));
    state.SetLabel("including the read-back of the pixels");
}

void BM_LevelFrame540x960(benchmark::State& state)
{
    RunLevelFrames(state, 540, 960);
}
BENCHMARK(BM_LevelFrame540x960)->Unit(benchmark::kMillisecond);

void BM_LevelFrame1080x1920(benchmark::State& state)
{
    RunLevelFrames(state, 1080, 1920);
}
BENCHMARK(BM_LevelFrame1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace
