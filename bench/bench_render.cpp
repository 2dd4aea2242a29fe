// One offscreen frame at 540 x 960 on the machine's GL (llvmpipe here): a level with walls, twelve
// characters and a full interface canvas. The frame budget is 16.7 ms.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
