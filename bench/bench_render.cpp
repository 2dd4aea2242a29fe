// Offscreen frames on the machine's GL (llvmpipe here). BM_OffscreenFrame540x960: a plain box level
// with capsules and an interface canvas (the first renderer's scene, kept for comparison).
// BM_LevelFrame: the largest level as the game draws it (theme, shadows, props), twelve animated
// characters of both teams with hats, a death burst's particles and the match screen, at phone and
// at full-HD portrait sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "content/Showcase.h"
#include "content/templates/MatchTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The level with the most floor (40 x 40 metres).
constexpr const char* kLargestLevel = "Map_Museum";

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
BENCHMARK(BM_OffscreenFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The largest level staged as a match in play, its frames, and what they hold.
class LevelStage {
public:
    explicit LevelStage(int width, int height) : clock_(std::make_shared<SteppedClock>()), world_(clock_)
    {
        Random::InitState(7);
        Screen::SetSize(width, height);
    }
    World& world() { return world_; }

    bool Build(std::string* error)
    {
        const content::Showcase::MatchShot shot{.level = std::string(kLargestLevel),
                                                .characters = 12,
                                                .effect = content::MatchTemplates::kDeathEffect};
        if (!content::Showcase::Match(world_, *clock_, shot, error)) return false;
        // The death burst goes off again where the staged one did, as often as its particles live,
        // so that every frame has particles in view.
        const Vector3 spot = world_.Find("CameraAnchor")->transform().position() + Vector3(0.f, 0.9f, 2.2f);
        GameObject& burst =
            world_.Instantiate(*content::MatchTemplates::Effect(content::MatchTemplates::kDeathEffect), spot,
                               QuaternionIdentity);
        emitter_ = burst.GetComponent<ParticleEmitter>();
        return emitter_ != nullptr;
    }

    void Frame()
    {
        if (++frames_ % 40 == 0) emitter_->Play();
        clock_->Advance(1.0 / 60.0);
        world_.RunFrame();
    }

    // Runs the measured frames; `finish` waits for the frame to be done (a read-back, a present).
    template <class Finish>
    void Measure(benchmark::State& state, Finish finish)
    {
        for (int i = 0; i < 3; ++i) {  // warm up: shaders, meshes, font atlas
            Frame();
            finish();
        }
        // The rasteriser's threads share the machine with whatever else runs; their CPU time per
        // frame says what the frame costs even when the wall clock is crowded.
        const double cpuBefore = ProcessCpuMs();
        times_.clear();
        times_.reserve(100000);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            Frame();
            finish();
            if (times_.size() < times_.capacity())
                times_.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
        }
        state.counters["cpu_ms_per_frame"] =
            (ProcessCpuMs() - cpuBefore) / static_cast<double>(std::max<size_t>(times_.size(), 1));
        if (!times_.empty()) {
            std::sort(times_.begin(), times_.end());
            state.counters["p50_ms"] = times_[times_.size() / 2];
            state.counters["p95_ms"] = times_[std::min(times_.size() - 1, times_.size() * 95 / 100)];
        }
        Count(state);
    }

private:
    // What the frame holds: the characters, the live particles, the main pass's draws, every
    // renderer's triangles before any culling, the interface's batches, and what the GL backend drew.
    void Count(benchmark::State& state)
    {
        RenderSystem& render = world_.Subsystem<RenderSystem>();
        std::set<const Animator*> characters;
        double triangles = 0.;
        for (const Renderer* renderer : render.renderers()) {
            if (const auto* filter = renderer->gameObject().GetComponent<MeshFilter>();
                filter && filter->mesh())
                triangles += static_cast<double>(filter->mesh()->triangleCount());
            if (const auto* animator = renderer->transform().root().gameObject().GetComponent<Animator>())
                characters.insert(animator);
        }
        state.counters["characters"] = static_cast<double>(characters.size());
        state.counters["particles"] = world_.Subsystem<ParticleSystem>().aliveCount();
        state.counters["shadows"] = render.light().shadows ? 1 : 0;
        state.counters["draws"] = static_cast<double>(render.lastFrame().cameras.at(0).mainPass.size());
        state.counters["ui_batches"] = static_cast<double>(render.lastFrame().uiBatches);
        state.counters["triangles"] = triangles;
        // What was handed to the rasteriser after culling (each triangle costs its calling thread).
        if (const auto* gl = dynamic_cast<const GlBackend*>(&render.backend())) {
            const GlBackend::FrameStats stats = gl->lastFrameStats();
            state.counters["drawn"] = stats.draws;
            state.counters["drawn_triangles"] = static_cast<double>(stats.triangles);
            state.counters["shadow_draws"] = stats.shadowDraws;
            state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
        }
    }

    std::shared_ptr<SteppedClock> clock_;
    World world_;
    ParticleEmitter* emitter_ = nullptr;
    int64_t frames_ = 0;
    std::vector<double> times_;
};

void RunLevelFrames(benchmark::State& state, int width, int height)
{
    Log::SetMinimumLevel(LogLevel::Warning);
    auto backend = GlBackend::CreateOffscreen(width, height);
    if (!backend) {
        state.SkipWithError("no offscreen GL here");
        return;
    }
    LevelStage stage(width, height);
    std::string error;
    if (!stage.Build(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlBackend* gl = backend.get();
    stage.world().Subsystem<RenderSystem>().SetBackend(std::move(backend));
    // Reading the pixels back waits for the rasteriser's threads, so the figure is the whole frame.
    stage.Measure(state, [gl] { benchmark::DoNotOptimize(gl->ReadPixels()); });
    state.SetLabel("including the read-back of the pixels");
    // TAVRIN_BENCH_PNG=folder writes the last frame there, to see what was measured.
    if (const char* folder = std::getenv("TAVRIN_BENCH_PNG")) {
        const std::string path = std::string(folder) + "/bench-level-" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png";
        if (!gl->ReadPixels().SavePNG(path)) state.SkipWithError(("could not write " + path).c_str());
    }
}

void BM_LevelFrame540x960(benchmark::State& state)
{
    RunLevelFrames(state, 540, 960);
}
BENCHMARK(BM_LevelFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelFrame1080x1920(benchmark::State& state)
{
    RunLevelFrames(state, 1080, 1920);
}
BENCHMARK(BM_LevelFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame in the game's window (540 x 960 points, vsync off), shown on the display: needs one
// (xvfb-run -s "-screen 0 1080x1920x24"); `fps` is what the loop could hold.
void BM_WindowFrame(benchmark::State& state)
{
    Log::SetMinimumLevel(LogLevel::Warning);
    std::string why;
    auto window = SdlWindow::Create({.vsync = false}, &why);
    if (!window) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    LevelStage stage(window->drawableWidth(), window->drawableHeight());
    std::string error;
    if (!stage.Build(&error) || !window->AttachTo(stage.world())) {
        state.SkipWithError(error.empty() ? "the window cannot draw" : error.c_str());
        return;
    }
    SdlWindow* shown = window.get();
    // Presenting hands the frame to the display, which waits for the rasteriser.
    stage.Measure(state, [shown] {
        shown->PumpEvents();
        shown->Present();
    });
    window->Detach(stage.world());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(shown->drawableWidth()) + " x " + std::to_string(shown->drawableHeight()) +
                   " " + shown->videoDriver());
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
