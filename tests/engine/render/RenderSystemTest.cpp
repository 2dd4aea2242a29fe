/*
 * Checks what the render system decides to draw, without any GL. A test places cubes and cameras,
 * steps the world and reads the last frame's record, which lists renderer instance IDs by camera
 * and by pass. The record describes the latest step, so a changed mask, queue, layer or enabled
 * flag shows there only after another one. The fixture makes the null backend count, because
 * otherwise the record holds no cameras. The main camera lookup and the screen conversions are
 * asked of the camera directly and need no step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullBackend.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Tells only whether an ID is present; tests that care about order or about extra entries compare
// the whole list.
bool Has(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty scene of its
// own. The constructor body may call system() because the headless member is already built by
// then.
class RenderSystemTest : public ::testing::Test {
protected:
    // These tests read what would be drawn, so the null backend counts.
    RenderSystemTest() { static_cast<NullBackend&>(system().backend()).SetCounting(true); }

    // Returns the renderer, not the object, since its instance ID is what the frame records hold.
    // Each cube asks for a material of its own, so a test can change one cube's render queue
    // alone.
    MeshRenderer& AddCube(const std::string& name, int layer, Vector3 position)
    {
        GameObject& go = headless.Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>(MeshFactory::Cube());
        return go.AddComponent<MeshRenderer>(Material::Create());
    }

    // Stands at z = -10 and looks along +z, so a cube at the origin is 10 units ahead. With the
    // default tag the camera still draws but isn't a candidate for Camera::main().
    Camera& AddCamera(const std::string& name, const std::string& tag = "Untagged")
    {
        GameObject& go = headless.Create(name);
        go.SetTag(tag);
        go.transform().SetPosition({0.f, 0.f, -10.f});
        return go.AddComponent<Camera>();
    }

    RenderSystem& system() { return headless.world().Subsystem<RenderSystem>(); }

    tavrin::test::HeadlessWorld headless;
};

}  // namespace

TEST_F(RenderSystemTest, NullBackendRunsFramesWithRenderersAndNoGl)
{
    AddCamera("Cam", "MainCamera");
    MeshRenderer& cube = AddCube("Cube", 0, Vector3(0.f));
    headless.Step(3);

    EXPECT_STREQ(system().backend().name(), "null");
    auto& null = static_cast<NullBackend&>(system().backend());
    // The frame count adds up over the three steps, while the item count covers just the last one:
    // one cube, one item.
    EXPECT_EQ(null.framesBegun(), 3);
    EXPECT_EQ(null.itemsThisFrame(), 1);
    EXPECT_TRUE(null.ReadPixels().empty());
    ASSERT_EQ(system().lastFrame().cameras.size(), 1u);
    EXPECT_EQ(system().lastFrame().cameras[0].mainPass, std::vector<int>{cube.GetInstanceID()});
    EXPECT_TRUE(headless.log().errors().empty());
}

// Headless runs make no image, so by default nothing is collected, sorted or laid out for drawing;
// the frames still begin and end.
TEST(RenderSystemHeadlessTest, NullBackendThatDoesNotCountGetsNoDrawLists)
{
    // Uses a plain world, not the fixture, because the fixture would already have switched
    // counting on.
    tavrin::test::HeadlessWorld headless;
    GameObject& cameraObject = headless.Create("Cam");
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<Camera>();
    GameObject& cube = headless.Create("Cube");
    cube.AddComponent<MeshFilter>(MeshFactory::Cube());
    cube.AddComponent<MeshRenderer>(Material::Create());
    headless.Step(2);

    RenderSystem& system = headless.world().Subsystem<RenderSystem>();
    auto& null = static_cast<NullBackend&>(system.backend());
    EXPECT_FALSE(null.WantsFrames());
    EXPECT_EQ(null.framesBegun(), 2);
    EXPECT_EQ(null.itemsThisFrame(), 0);
    // The record is still stamped with the current frame, which tells a skipped collection from a
    // record that was never updated.
    EXPECT_EQ(system.lastFrame().frame, headless.world().time().frameCount);
    EXPECT_TRUE(system.lastFrame().cameras.empty());

    null.SetCounting(true);
    headless.Step(1);
    EXPECT_EQ(null.itemsThisFrame(), 1);
    ASSERT_EQ(system.lastFrame().cameras.size(), 1u);
}

TEST_F(RenderSystemTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn)
{
    AddCamera("Cam");
    MeshRenderer& shown = AddCube("Shown", 0, Vector3(0.f));
    MeshRenderer& disabled = AddCube("Disabled", 0, Vector3(0.f));
    MeshRenderer& inactive = AddCube("Inactive", 0, Vector3(0.f));
    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    headless.Step();
    // Comparing the whole list also proves that the other two cubes are absent.
    EXPECT_EQ(system().lastFrame().cameras.at(0).mainPass, std::vector<int>{shown.GetInstanceID()});

    // The roles change: one cube returns, the one drawn before is destroyed, and the inactive one
    // must stay out.
    disabled.SetEnabled(true);
    Object::Destroy(&shown.gameObject());
    headless.Step(2);
    EXPECT_EQ(system().lastFrame().cameras.at(0).mainPass, std::vector<int>{disabled.GetInstanceID()});
}

TEST_F(RenderSystemTest, CullingMaskSelectsLayersAndLayerTenDrawsInTheOverlayPass)
{
    Camera& camera = AddCamera("Cam");
    MeshRenderer& ground = AddCube("Ground", 0, Vector3(0.f));
    MeshRenderer& water = AddCube("Water", 4, Vector3(0.f));
    MeshRenderer& scanned = AddCube("Scanned", Camera::kAlwaysOnTopLayer, Vector3(0.f));

    struct Case {
        uint32_t mask;
        bool ground, water, scanned;
    };
    // Bit n of the mask selects layer n. The third mask has bits 4 and 10, so water and the
    // scanned cube show, while the ground on layer 0 doesn't.
    const Case cases[] = {
        {0xFFFFFFFFu, true, true, true},
        {1u << 0, true, false, false},
        {(1u << 4) | (1u << 10), false, true, true},
        {0u, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
        camera.SetCullingMask(c.mask);
        headless.Step();
        const auto& record = system().lastFrame().cameras.at(0);
        EXPECT_EQ(Has(record.mainPass, ground.GetInstanceID()), c.ground);
        EXPECT_EQ(Has(record.mainPass, water.GetInstanceID()), c.water);
        EXPECT_EQ(Has(record.overlayPass, scanned.GetInstanceID()), c.scanned);
        // Holds for every mask: a cube on the overlay layer must not be drawn a second time in the
        // main pass.
        EXPECT_FALSE(Has(record.mainPass, scanned.GetInstanceID()));
    }

    // Moving an object off layer 10 brings it back into the main pass.
    camera.SetCullingMask(0xFFFFFFFFu);
    scanned.gameObject().SetLayer(0);
    headless.Step();
    EXPECT_TRUE(Has(system().lastFrame().cameras.at(0).mainPass, scanned.GetInstanceID()));
    EXPECT_TRUE(system().lastFrame().cameras.at(0).overlayPass.empty());
}

TEST_F(RenderSystemTest, QueuesOrderTheDrawsAndSeeThroughGoesFarthestFirst)
{
    AddCamera("Cam");  // at z = -10
    // Distances from the camera are 5 for this one, 15 for the far glass and 10 for the wall.
    // Creating them in this order keeps creation order from passing as the right answer.
    MeshRenderer& nearGlass = AddCube("NearGlass", 0, {0.f, 0.f, -5.f});
    MeshRenderer& farGlass = AddCube("FarGlass", 0, {0.f, 0.f, 5.f});
    MeshRenderer& wall = AddCube("Wall", 0, {0.f, 0.f, 0.f});
    nearGlass.material()->SetRenderQueue(Material::kQueueTransparent);
    farGlass.material()->SetRenderQueue(Material::kQueueTransparent);
    headless.Step();
    // The wall's queue comes first although the wall is nearer than the far glass; within the
    // transparent queue, 15 units goes before 5.
    const std::vector<int> expected{wall.GetInstanceID(), farGlass.GetInstanceID(),
                                    nearGlass.GetInstanceID()};
    EXPECT_EQ(system().lastFrame().cameras.at(0).mainPass, expected);

    // Back to the shader's own queue: it draws with the opaque content again.
    nearGlass.material()->SetRenderQueue(Material::kQueueFromShader);
    headless.Step();
    EXPECT_EQ(system().lastFrame().cameras.at(0).mainPass.back(), farGlass.GetInstanceID());
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndMainIsTheEnabledTaggedOne)
{
    Camera& overlay = AddCamera("Overlay");
    overlay.SetDepth(5.f);
    Camera& first = AddCamera("First", "MainCamera");
    Camera& second = AddCamera("Second", "MainCamera");
    // Two enabled cameras carry the tag and the one added first wins; the overlay camera is older
    // but untagged.
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // An inactive object rules its camera out just as disabling the component does, which leaves
    // no main camera.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);

    first.SetDepth(-1.f);
    headless.Step();
    const auto& cameras = system().lastFrame().cameras;
    // The second camera's object is still inactive, so two remain. Depth -1 goes before depth 5,
    // the reverse of the order in which they were added.
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0].cameraId, first.GetInstanceID());
    EXPECT_EQ(cameras[1].cameraId, overlay.GetInstanceID());
}

TEST_F(RenderSystemTest, ScreenPointsRoundTripThroughTheCamera)
{
    Camera& camera = AddCamera("Cam");
    const Vector3 world(1.f, 2.f, 3.f);
    const Vector3 screen = camera.WorldToScreenPoint(world);
    // Screen z is the distance ahead of the camera: 3 - (-10) = 13. The way back needs it, as x
    // and y alone fix only a ray.
    EXPECT_NEAR(screen.z, 13.f, 1e-3f);
    const Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    // The centre of the picture lies straight ahead.
    const Ray ray = camera.ScreenPointToRay({camera.pixelWidth() * 0.5f, camera.pixelHeight() * 0.5f});
    EXPECT_NEAR(ray.direction.z, 1.f, 1e-4f);
    // +X is to the right on screen, +Y up.
    EXPECT_GT(camera.WorldToScreenPoint({1.f, 0.f, 0.f}).x, camera.pixelWidth() * 0.5f);
    EXPECT_GT(camera.WorldToScreenPoint({0.f, 1.f, 0.f}).y, camera.pixelHeight() * 0.5f);
}

TEST_F(RenderSystemTest, PreDrawHooksRunOncePerDrawnFrameAndMayComeAndGoWhileRunning)
{
    AddCamera("Cam", "MainCamera");
    std::vector<std::string> calls;
    // Both IDs are declared ahead of the first hook because it captures them by reference; second
    // gets its value before any frame runs.
    int second = 0;
    int late = 0;
    const int first = system().AddPreDrawHook([&] {
        calls.push_back("first");
        // Removing a later hook mid-walk skips it at once; adding one waits for the next frame.
        if (calls.size() == 1) {
            system().RemovePreDrawHook(second);
            late = system().AddPreDrawHook([&] { calls.push_back("late"); });
        }
    });
    second = system().AddPreDrawHook([&] { calls.push_back("second"); });
    headless.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    headless.Step();
    // In the second frame the list already holds one entry, so it has two after the push and the
    // branch that edits the hooks isn't taken again.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
    // The hooks refer to locals of this test, while the world belongs to the fixture and outlives
    // them, so they are removed before the test returns.
    system().RemovePreDrawHook(first);
    system().RemovePreDrawHook(late);
    headless.Step();
    // Another frame has run, yet the count stays at the three calls made before the removal.
    EXPECT_EQ(calls.size(), 3u);
}
