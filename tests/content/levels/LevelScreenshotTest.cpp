#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/LevelScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "support/HeadlessWorld.h"

namespace {

// One frame of a map seen from its overview target, saved for a person to look at
// (/tmp/tavrin-map.png; TAVRIN_MAP_SHOT picks another map). Skipped where offscreen GL is missing.
TEST(LevelScreenshotTest, OverviewShowsTheMapFromAbove)
{
    tavrin::test::HeadlessWorld world;
    content::RegisterLevelScenes();
    const char* chosen = std::getenv("TAVRIN_MAP_SHOT");
    const std::string scene = chosen != nullptr && *chosen != '\0' ? chosen : "Map_House";
    const auto load = engine::SceneManager::LoadSceneAsync(scene);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return load->isDone(); }, 10));
    engine::GameObject* root = world.Find(scene);
    ASSERT_NE(root, nullptr);
    const engine::Transform* overview = root->transform().Find("CameraTargets/Overview");
    ASSERT_NE(overview, nullptr);

    engine::GameObject& cameraObject = world.Create("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.transform().SetPositionAndRotation(overview->position(), overview->rotation());
    cameraObject.AddComponent<engine::Camera>();
    world.Step();

    const engine::Image image = engine::Screenshot::Capture(world.world());
    if (image.empty()) GTEST_SKIP() << "no offscreen GL here";
    ASSERT_TRUE(image.SavePNG("/tmp/tavrin-map.png"));
    // The floor fills the middle of the view, and the map is not cut off at the top: the land around
    // it fades into the theme's sky there.
    const engine::Color sky = world.world().Subsystem<engine::RenderSystem>().light().fogColor;
    const auto isSky = [&](int x, int y) {
        return glm::length(engine::Vector3(image.GetPixel(x, y) - sky)) < 0.03f;
    };

    EXPECT_FALSE(isSky(image.width / 2, image.height / 2));
    EXPECT_TRUE(isSky(image.width / 2, image.height - 2));
    EXPECT_FALSE(isSky(image.width / 2, image.height / 4));
}

}  // namespace
