#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Screen.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 160;

// A camera at z = -6 looking along +Z at a grey wall at z = 0, with room behind it for a character.
class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = GlBackend::CreateOffscreen(kWidth, kHeight);
        if (!backend) GTEST_SKIP() << "no offscreen OpenGL (EGL surfaceless) on this machine";
        system().SetBackend(std::move(backend));

        GameObject& cam = headless.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.f, 1.f, -6.f});
        camera = &cam.AddComponent<Camera>();
        camera->SetBackgroundColor(Color(0.f, 0.f, 1.f, 1.f));
    }

    RenderSystem& system() { return headless.world().Subsystem<RenderSystem>(); }

    MeshRenderer& Add(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 position, Color color,
                      const char* shader = Material::kLitShader)
    {
        GameObject& go = headless.Create(name);
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>(std::move(mesh));
        auto material = Material::Create(shader, name);
        material->SetColor("_BaseColor", color);
        return go.AddComponent<MeshRenderer>(material);
    }

    MeshRenderer& AddWall()
    {
        return Add("Wall", MeshFactory::Cube({6.f, 4.f, 0.3f}), {0.f, 1.f, 0.f},
                   Color(0.5f, 0.5f, 0.5f, 1.f));
    }
    MeshRenderer& AddCharacter()
    {
        return Add("Character", MeshFactory::Capsule(0.5f, 2.f), {0.f, 1.f, 3.f},
                   Color(1.f, 0.1f, 0.1f, 1.f));
    }

    Image Frame()
    {
        headless.Step();
        return system().backend().ReadPixels();
    }

    static Color Centre(const Image& image) { return image.GetPixel(image.width / 2, image.height / 2); }
    static bool IsRed(Color c) { return c.r > 0.4f && c.r > c.g + 0.25f && c.r > c.b + 0.25f; }
    static bool IsGrey(Color c)
    {
        return c.r > 0.15f && std::abs(c.r - c.g) < 0.08f && std::abs(c.r - c.b) < 0.12f;
    }

    tavrin::test::HeadlessWorld headless;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(GlRenderTest, CharacterOnLayerTenShowsThroughTheWallAndOnLayerZeroDoesNot)
{
    AddWall();
    MeshRenderer& character = AddCharacter();

    character.gameObject().SetLayer(0);
    Image hidden = Frame();
    ASSERT_EQ(hidden.width, kWidth);
    ASSERT_EQ(hidden.height, kHeight);
    EXPECT_TRUE(IsGrey(Centre(hidden))) << "the wall hides the character";

    character.gameObject().SetLayer(Camera::kAlwaysOnTopLayer);
    Image scanned = Frame();
    EXPECT_TRUE(IsRed(Centre(scanned))) << "the scanned character is drawn over the wall";
    // Only the character's outline shows through: beside it the wall is still there.
    EXPECT_TRUE(IsGrey(scanned.GetPixel(kWidth / 8, kHeight / 2)));

    // Without the wall, layer 0 shows the character too (the test would pass for the wrong reason
    // if the capsule were simply out of view).
    Object::Destroy(&headless.Find("Wall")->transform().gameObject());
    character.gameObject().SetLayer(0);
    headless.Step();
    EXPECT_TRUE(IsRed(Centre(Frame())));
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(GlRenderTest, ACutawayWallOpensBetweenTheCameraAndWhatItFollows)
{
    MeshRenderer& wall = AddWall();
    MeshRenderer& character = AddCharacter();
    auto& follow = headless.Create("Follow").AddComponent<VirtualCamera>();
    const auto redShare = [&] {
        const Image image = Frame();
        int red = 0;
        for (int y = kHeight / 2 - 4; y < kHeight / 2 + 4; ++y)
            for (int x = kWidth / 2 - 4; x < kWidth / 2 + 4; ++x) red += IsRed(image.GetPixel(x, y)) ? 1 : 0;
        return static_cast<float>(red) / 64.f;
    };
    struct Case {
        bool cutaway;
        bool following;
        bool open;
    };
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        wall.material()->SetInt("_Cutaway", c.cutaway ? 1 : 0);
        follow.SetFollow(c.following ? &character.transform() : nullptr);
        const float share = redShare();
        if (c.open) {
            // Dithered: most of the character shows, some of the wall stays.
            EXPECT_GT(share, 0.5f);
            EXPECT_LT(share, 1.f);
        } else {
            EXPECT_EQ(share, 0.f) << "cutaway " << c.cutaway << ", following " << c.following;
        }
    }
    // Beside the line of sight the wall stays whole.
    EXPECT_TRUE(IsGrey(Frame().GetPixel(kWidth / 10, kHeight / 2)));
}

TEST_F(GlRenderTest, CullingMaskHidesLayersFromTheCamera)
{
    MeshRenderer& character = AddCharacter();
    character.gameObject().SetLayer(3);
    EXPECT_TRUE(IsRed(Centre(Frame())));
    camera->SetCullingMask(~(1u << 3));
    const Color background = Centre(Frame());
    EXPECT_NEAR(background.b, 1.f, 0.01f);
    EXPECT_NEAR(background.r, 0.f, 0.01f);
}

TEST_F(GlRenderTest, SeeThroughMaterialBlendsPremultipliedAtThirtyPercent)
{
    camera->SetBackgroundColor(Color(0.f, 0.f, 0.f, 1.f));
    MeshRenderer& quad =
        Add("Glass", MeshFactory::Quad({20.f, 20.f}), {0.f, 1.f, 0.f}, Color(1.f), Material::kUnlitShader);
    EXPECT_NEAR(Centre(Frame()).r, 1.f, 0.01f) << "opaque white";

    Material& m = *quad.material();
    m.SetFloat("_Surface", 1.f);
    m.SetColor("_BaseColor", Color(1.f, 1.f, 1.f, 0.3f));
    m.SetInt("_SrcBlend", 1);
    m.SetInt("_DstBlend", 10);
    m.SetInt("_ZWrite", 0);
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    m.SetRenderQueue(3000);
    EXPECT_NEAR(Centre(Frame()).r, 0.3f, 0.01f) << "30 % white over black";

    // Depth writes off: an opaque object behind the glass still shows, tinted by it.
    Add("Behind", MeshFactory::Cube({20.f, 20.f, 0.1f}), {0.f, 1.f, 4.f}, Color(0.f, 0.f, 1.f, 1.f),
        Material::kUnlitShader);
    const Color mixed = Centre(Frame());
    EXPECT_NEAR(mixed.r, 0.3f, 0.01f);
    EXPECT_NEAR(mixed.b, 1.f, 0.01f);
}

TEST_F(GlRenderTest, AlphaTestCutsTransparentTexels)
{
    auto texture = std::make_shared<Texture>(2, 2, "Holes");
    texture->Fill(Color(1.f));
    texture->SetFilterMode(FilterMode::Point);
    for (int x = 0; x < 2; ++x) texture->SetPixel(x, 0, Color(1.f, 1.f, 1.f, 0.f));
    MeshRenderer& quad =
        Add("Cutout", MeshFactory::Quad({4.f, 4.f}), {0.f, 1.f, 0.f}, Color(1.f), Material::kUnlitShader);
    quad.material()->SetTexture("_BaseMap", texture);
    quad.material()->EnableKeyword("_ALPHATEST_ON");
    const Image image = Frame();
    const int top = image.height / 2 + 10, bottom = image.height / 2 - 10;
    EXPECT_NEAR(image.GetPixel(image.width / 2, top).r, 1.f, 0.01f);
    EXPECT_NEAR(image.GetPixel(image.width / 2, bottom).b, 1.f, 0.01f) << "the lower half is cut away";
    EXPECT_NEAR(image.GetPixel(image.width / 2, bottom).r, 0.f, 0.01f);
}

TEST_F(GlRenderTest, OnlyFrontFacesAreDrawn)
{
    // From inside a closed mesh every face is a back face: nothing of it may show.
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    const Case cases[] = {{"Cube", MeshFactory::Cube(Vector3(3.f))},
                          {"Sphere", MeshFactory::Sphere(1.5f)},
                          {"Capsule", MeshFactory::Capsule(1.5f, 4.f)},
                          {"Cylinder", MeshFactory::Cylinder(1.5f, 4.f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& shell = Add(c.name, c.mesh, camera->transform().position(), Color(1.f, 0.f, 0.f, 1.f));
        EXPECT_NEAR(Centre(Frame()).b, 1.f, 0.01f) << "seen from inside";
        shell.transform().SetPosition({0.f, 1.f, 0.f});
        EXPECT_TRUE(IsRed(Centre(Frame()))) << "seen from outside";
        Object::Destroy(&shell.gameObject());
        headless.Step();
    }
}

TEST_F(GlRenderTest, ScreenshotWritesAPngOfTheCurrentWorld)
{
    AddWall();
    headless.Step();
    tavrin::test::TempDir dir;
    const auto path = dir.path() / "shot.png";
    ASSERT_TRUE(Screenshot::SavePNG(headless.world(), path.string(), 54, 96));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    // The world keeps drawing with its own backend afterwards.
    EXPECT_STREQ(system().backend().name(), "gl");
    EXPECT_EQ(system().backend().width(), kWidth);
    const Image direct = Screenshot::Capture(headless.world(), 54, 96);
    EXPECT_TRUE(IsGrey(direct.GetPixel(27, 48)));
}

TEST_F(GlRenderTest, ScreenshotKeepsTheAskedSizeInAWorldThatFollowsTheScreen)
{
    AddWall();
    Screen::SetSize(300, 200);
    system().SetFollowScreenSize(true);
    headless.Step();
    ASSERT_EQ(system().backend().width(), 300);

    const Image shot = Screenshot::Capture(headless.world(), 540, 960);
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
    EXPECT_TRUE(IsGrey(shot.GetPixel(270, 480)));
    EXPECT_TRUE(system().followsScreenSize());
    EXPECT_EQ(system().backend().width(), 300);
    Screen::Reset();
}

// Moving casters (bones or a wave) and still ones take different shadow programs; the first caster
// of a frame may be either.
TEST_F(GlRenderTest, AShadowFallsFromTheFramesFirstCasterWhetherItMovesOrNot)
{
    const float waves[] = {0.f, 0.01f};
    for (const float wave : waves) {
        SCOPED_TRACE(wave);
        // Above the spot the sun puts its shadow on, seen from straight above.
        MeshRenderer& caster = Add("Caster", MeshFactory::Cube(Vector3(1.f)), {3.6f, 1.5f, 2.1f}, Color(1.f));
        caster.material()->SetFloat("_Wave", wave);
        MeshRenderer& floor = Add("Floor", MeshFactory::Cube({30.f, 0.1f, 30.f}), {0.f, -0.05f, 0.f},
                                  Color(0.8f, 0.8f, 0.8f, 1.f));
        camera->transform().SetPosition({3.f, 8.f, 3.f});
        camera->transform().SetEulerAngles({90.f, 0.f, 0.f});
        const Image image = Frame();
        const Color shade = Centre(image);
        const Color sun = image.GetPixel(kWidth / 2, kHeight / 10);
        EXPECT_LT(shade.r, sun.r * 0.8f) << "the floor below the caster's shadow spot is lit";
        Object::Destroy(&caster.gameObject());
        Object::Destroy(&floor.gameObject());
        headless.Step();
    }
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(GlRenderTest, ShadowsFallIntoTheViewFromCastersOutsideItAndCastersShadowingNothingSeenAreLeftOut)
{
    Add("Floor", MeshFactory::Cube({30.f, 0.1f, 30.f}), {0.f, -0.05f, 0.f}, Color(0.8f, 0.8f, 0.8f, 1.f));
    camera->transform().SetPosition({3.f, 8.f, 3.f});
    camera->transform().SetEulerAngles({90.f, 0.f, 0.f});
    auto& gl = dynamic_cast<GlBackend&>(system().backend());
    const Image lit = Frame();
    const int floorOnly = gl.lastFrameStats().shadowDraws;

    // A low box a metre beside the view: the sun throws its shadow further away from it.
    Add("Beside", MeshFactory::Cube(Vector3(0.5f)), {6.8f, 0.25f, 3.f}, Color(1.f));
    const Image beside = Frame();
    EXPECT_EQ(gl.lastFrameStats().shadowDraws, floorOnly);
    EXPECT_EQ(beside.rgba, lit.rgba);

    // High above and far off to the side, up the sun's path: its shadow lands in the middle.
    Add("High", MeshFactory::Cube(Vector3(1.f)), {3.f + 0.4f * 7.f, 7.f, 3.f - 0.6f * 7.f}, Color(1.f));
    const Image shaded = Frame();
    EXPECT_EQ(gl.lastFrameStats().shadowDraws, floorOnly + 1);
    EXPECT_LT(Centre(shaded).r, Centre(lit).r * 0.8f) << "the shadow of a caster outside the view is lost";
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(GlRenderTest, AShadowStandInIsDrawnInTheShadowPassAndTheMeshInTheView)
{
    auto cube = MeshFactory::Cube(Vector3(1.f));
    auto stand = MeshFactory::Sphere(0.5f, 4, 2);
    MeshRenderer& floor =
        Add("Floor", MeshFactory::Cube({30.f, 0.1f, 30.f}), {0.f, -0.05f, 0.f}, Color(0.8f));
    MeshRenderer& caster = Add("Caster", cube, {3.6f, 1.5f, 2.1f}, Color(1.f));
    caster.GetComponent<MeshFilter>()->SetShadowMesh(stand);
    camera->transform().SetPosition({3.f, 8.f, 3.f});
    camera->transform().SetEulerAngles({90.f, 0.f, 0.f});
    const Image image = Frame();
    const auto stats = dynamic_cast<GlBackend&>(system().backend()).lastFrameStats();
    const auto floorTriangles =
        static_cast<int64_t>(floor.GetComponent<MeshFilter>()->mesh()->triangleCount());
    EXPECT_EQ(stats.shadowTriangles, floorTriangles + static_cast<int64_t>(stand->triangleCount()));
    EXPECT_EQ(stats.triangles, floorTriangles + static_cast<int64_t>(cube->triangleCount()));
    EXPECT_LT(Centre(image).r, image.GetPixel(kWidth / 2, kHeight / 10).r * 0.8f)
        << "the stand-in casts no shadow";
    EXPECT_TRUE(headless.log().errors().empty());
}

// A mesh with a coarser level of detail: drawn as itself near the camera, as the stand-in far off.
TEST_F(GlRenderTest, AMeshFarOffIsDrawnFromItsCoarserStandIn)
{
    auto ball = MeshFactory::Sphere(0.5f, 24, 16);
    auto coarse = MeshFactory::Sphere(0.5f, 8, 6);
    MeshRenderer& thing = Add("Ball", ball, {0.f, 0.f, 4.f}, Color(1.f));
    thing.GetComponent<MeshFilter>()->SetLods(
        {{coarse, 20.f}});  // on this small target: 35 pixels a metre at 4 m
    thing.material()->SetInt("_CastShadows", 0);
    camera->transform().SetPosition({0.f, 0.f, 0.f});
    camera->transform().SetEulerAngles({0.f, 0.f, 0.f});
    auto& gl = dynamic_cast<GlBackend&>(system().backend());
    const Image near = Frame();
    EXPECT_EQ(gl.lastFrameStats().triangles, static_cast<int64_t>(ball->triangleCount()));
    thing.transform().SetPosition({0.f, 0.f, 60.f});
    Frame();
    EXPECT_EQ(gl.lastFrameStats().triangles, static_cast<int64_t>(coarse->triangleCount()));
    EXPECT_GT(Centre(near).r, 0.3f) << "the ball is not in view";
    EXPECT_TRUE(headless.log().errors().empty());
}

// A camera at eye height over a wide floor: its shadow map covers the whole view, so near the camera
// one texel of it spans many pixels, and a shadow edge there turns into a soft staircase unless the
// near part of the view gets a map of its own.
TEST_F(GlRenderTest, AShadowEdgeAtTheFeetOfAFirstPersonCameraIsSharp)
{
    constexpr int kWide = 540, kTall = 960;  // a phone's frame
    auto backend = GlBackend::CreateOffscreen(kWide, kTall);
    ASSERT_NE(backend, nullptr);
    system().SetBackend(std::move(backend));
    Add("Floor", MeshFactory::Cube({80.f, 0.1f, 80.f}), {0.f, -0.05f, 20.f}, Color(0.8f))
        .material()
        ->SetInt("_CastShadows", 0);
    // A long wall beside the way ahead; the sun throws its shadow across the camera's side of the floor.
    Add("Wall", MeshFactory::Cube({0.3f, 3.f, 60.f}), {1.5f, 1.5f, 25.f}, Color(0.6f));
    camera->transform().SetPosition({0.f, 1.6f, 0.f});
    camera->transform().SetEulerAngles({25.f, 0.f, 0.f});
    const Image image = Frame();

    // Across rows of the floor two to four metres ahead: how many pixels the edge takes from lit to
    // shadowed (between a fifth and four fifths of the way).
    int widest = 0, rows = 0;
    for (int y = kTall / 10; y < kTall / 3; y += 16) {
        float lit = 0.f, shade = 1.f;
        for (int x = 0; x < kWide; ++x) {
            lit = std::max(lit, image.GetPixel(x, y).r);
            shade = std::min(shade, image.GetPixel(x, y).r);
        }
        if (lit - shade < 0.15f) continue;  // no edge on this row
        ++rows;
        int between = 0;
        for (int x = 0; x < kWide; ++x) {
            const float t = (image.GetPixel(x, y).r - shade) / (lit - shade);
            between += t > 0.2f && t < 0.8f;
        }
        widest = std::max(widest, between);
    }
    ASSERT_GT(rows, 5) << "no shadow edge crosses the near floor";
    // 8 with a map of the near part, 14 with only the whole view's.
    EXPECT_LE(widest, 10) << "the shadow edge near the camera is blurred over " << widest << " pixels";
    EXPECT_TRUE(headless.log().errors().empty());
}
