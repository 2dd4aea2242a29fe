#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/cpu/CpuBackend.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// A rectangle of two triangles sharing the diagonal from (x0, y0) to (x1, y1), uv 0..1 across it.
UiBatch Quad(float x0, float y0, float x1, float y1, Color color, const Texture* texture = nullptr)
{
    UiBatch batch;
    batch.texture = texture;
    const UiVertex bl{{x0, y0}, {0.f, 0.f}, color}, br{{x1, y0}, {1.f, 0.f}, color};
    const UiVertex tl{{x0, y1}, {0.f, 1.f}, color}, tr{{x1, y1}, {1.f, 1.f}, color};
    batch.vertices = {bl, br, tr, bl, tr, tl};
    return batch;
}

// One frame: a camera clearing to `background`, then the batches.
Image Draw(CpuBackend& backend, Color background, const std::vector<UiBatch>& batches)
{
    CameraView view;
    view.background = background;
    EXPECT_TRUE(backend.BeginFrame());
    backend.DrawCamera(view, LightSettings{});
    backend.DrawUi(batches);
    backend.EndFrame();
    return backend.ReadPixels();
}

void ExpectColor(const Image& image, int x, int y, Color expected, float tolerance = 0.01f)
{
    const Color got = image.GetPixel(x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], expected[c], tolerance) << "pixel (" << x << ", " << y << ") channel " << c;
}

int CountNot(const Image& image, Color colour)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color c = image.GetPixel(x, y);
            n += std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) > 0.02f ? 1
                                                                                                        : 0;
        }
    }
    return n;
}

const Color kBlue{0.f, 0.f, 1.f, 1.f};

}  // namespace

// Half-transparent red over blue, on exactly the pixels whose centres the quad covers, each blended
// once (the diagonal the two triangles share is not blended twice).
TEST(CpuBackendTest, AQuadBlendsOverTheClearOnTheCoveredPixelsOnly)
{
    CpuBackend backend(8, 8);
    const Image image = Draw(backend, kBlue, {Quad(2.f, 1.f, 6.f, 5.f, Color(1.f, 0.f, 0.f, 0.5f))});
    ASSERT_EQ(image.width, 8);
    EXPECT_EQ(CountNot(image, kBlue), 16);
    for (int y = 1; y < 5; ++y) {
        for (int x = 2; x < 6; ++x) ExpectColor(image, x, y, Color(0.5f, 0.f, 0.5f, 1.f));
    }
    ExpectColor(image, 1, 1, kBlue);
    ExpectColor(image, 6, 4, kBlue);
    ExpectColor(image, 3, 5, kBlue);

    // A camera that clears only depth keeps the picture; the next frame starts from opaque black.
    CameraView depthOnly;
    depthOnly.clearFlags = CameraClearFlags::Depth;
    ASSERT_TRUE(backend.BeginFrame());
    ExpectColor(backend.frame(), 0, 0, Color(0.f, 0.f, 0.f, 1.f));
    backend.DrawCamera(depthOnly, LightSettings{});
    ExpectColor(backend.frame(), 0, 0, Color(0.f, 0.f, 0.f, 1.f));
}

// Row 0 of a texture is its bottom (v = 0), as the picture's row 0 is; coverage textures read as
// white with that alpha, tinted by the vertex colour.
TEST(CpuBackendTest, TexturesKeepTheirOrientationAndCoverageTints)
{
    Texture corners(2, 2, "corners");
    corners.SetFilterMode(FilterMode::Point);
    corners.SetPixel(0, 0, Color(1.f, 0.f, 0.f, 1.f));
    corners.SetPixel(1, 0, Color(0.f, 1.f, 0.f, 1.f));
    corners.SetPixel(0, 1, Color(1.f, 1.f, 0.f, 1.f));
    corners.SetPixel(1, 1, Color(1.f, 1.f, 1.f, 1.f));
    Texture coverage(1, 1, "coverage", TextureFormat::Alpha8);
    coverage.SetPixels32({128});

    CpuBackend backend(8, 8);
    const Image image = Draw(backend, kBlue,
                             {Quad(0.f, 0.f, 4.f, 4.f, Color(1.f), &corners),
                              Quad(4.f, 4.f, 8.f, 8.f, Color(0.f, 1.f, 0.f, 1.f), &coverage)});
    ExpectColor(image, 0, 0, Color(1.f, 0.f, 0.f, 1.f));
    ExpectColor(image, 3, 0, Color(0.f, 1.f, 0.f, 1.f));
    ExpectColor(image, 0, 3, Color(1.f, 1.f, 0.f, 1.f));
    ExpectColor(image, 3, 3, Color(1.f, 1.f, 1.f, 1.f));
    ExpectColor(image, 6, 6, Color(0.f, 0.5f, 0.5f, 1.f));
}

// A 64 x 64 checkerboard of single texels drawn into 4 x 4 pixels comes out grey, from the smaller
// mip levels, not in black and white from whichever texels the centres hit. Magnified, it is sharp.
TEST(CpuBackendTest, AShrunkTextureIsFilteredAndAMagnifiedOneIsNot)
{
    Texture checker(64, 64, "checker");
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            checker.SetPixel(x, y, (x + y) % 2 ? Color(1.f) : Color(0.f, 0.f, 0.f, 1.f));
    }
    CpuBackend backend(64, 64);
    const Image small = Draw(backend, kBlue, {Quad(0.f, 0.f, 4.f, 4.f, Color(1.f), &checker)});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) ExpectColor(small, x, y, Color(0.5f, 0.5f, 0.5f, 1.f), 0.05f);
    }
    // Three pixels a texel: pixels 1 and 4 sit on the centres of texels 0 and 1.
    const Image large = Draw(backend, kBlue, {Quad(0.f, 0.f, 192.f, 192.f, Color(1.f), &checker)});
    ExpectColor(large, 1, 1, Color(0.f, 0.f, 0.f, 1.f), 0.01f);
    ExpectColor(large, 4, 1, Color(1.f), 0.01f);
}

// Geometry off the target, huge or broken is cut or skipped, never written out of bounds.
TEST(CpuBackendTest, TrianglesOffTheTargetOrBrokenAreCutOrSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        UiBatch batch;
        int changed;
    } cases[] = {
        {"covers all and beyond", Quad(-1e6f, -1e6f, 1e6f, 1e6f, Color(1.f)), 48},
        {"hangs over the right edge", Quad(4.f, 0.f, 100.f, 2.f, Color(1.f)), 4},
        {"wholly outside", Quad(-10.f, -10.f, -2.f, -2.f, Color(1.f)), 0},
        {"a corner at NaN", Quad(nan, 0.f, 4.f, 4.f, Color(1.f)), 0},
        {"a corner at infinity", Quad(0.f, 0.f, inf, 4.f, Color(1.f)), 0},
        {"no area", Quad(1.f, 1.f, 1.f, 5.f, Color(1.f)), 0},
    };
    CpuBackend backend(6, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CountNot(Draw(backend, kBlue, {c.batch}), kBlue), c.changed);
    }
    // A batch that is not whole triangles draws the whole ones only.
    UiBatch partial = Quad(0.f, 0.f, 6.f, 8.f, Color(1.f));
    partial.vertices.resize(5);
    EXPECT_EQ(CountNot(Draw(backend, kBlue, {partial}), kBlue), 24);
}

// The CPU's picture of an interface is the GL backend's near enough that one can follow the other on
// screen: text, a tinted panel with transparency and an icon, drawn by both.
TEST(CpuBackendTest, TheInterfaceLooksAsTheGlBackendDrawsIt)
{
    constexpr int kWidth = 160, kHeight = 120;
    Screen::SetSize(kWidth, kHeight);
    tavrin::test::HeadlessWorld headless;
    RenderSystem& system = headless.world().Subsystem<RenderSystem>();
    auto gl = GlBackend::CreateOffscreen(kWidth, kHeight);
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL (EGL surfaceless) on this machine";

    auto& root = headless.world().CreateGameObjectWith<ui::RectTransform>("Canvas");
    root.AddComponent<ui::Canvas>().SetScaleMode(ui::Canvas::ScaleMode::ConstantPixelSize);
    const auto element = [&](const std::string& name, Vector2 position, Vector2 size) -> GameObject& {
        auto& object = headless.world().CreateGameObjectWith<ui::RectTransform>(name, &root.transform());
        auto* rect = static_cast<ui::RectTransform*>(&object.transform());
        rect->SetAnchors(Vector2(0.f), Vector2(0.f));
        rect->SetPivot(Vector2(0.f));
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object;
    };
    element("Panel", {10.f, 10.f}, {140.f, 50.f})
        .AddComponent<ui::Image>()
        .SetColor(Color(1.f, 0.8f, 0.2f, 0.6f));
    auto icon = std::make_shared<Texture>(48, 48, "ring");
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const float r = std::hypot(static_cast<float>(x) - 23.5f, static_cast<float>(y) - 23.5f);
            icon->SetPixel(x, y, Color(0.2f, 0.9f, 0.4f, r > 14.f && r < 22.f ? 1.f : 0.f));
        }
    }
    system.ui().RegisterSprite("ring", Sprite::Create(icon));
    element("Icon", {110.f, 70.f}, {30.f, 30.f}).AddComponent<ui::Image>().SetSprite({.name = "ring"});
    auto& text = element("Label", {10.f, 60.f}, {100.f, 50.f}).AddComponent<ui::Text>();
    text.SetText("Tavrin 42");
    text.SetFontSize(22);
    text.SetColor(Color(0.1f, 0.1f, 0.2f, 1.f));

    system.SetBackend(std::make_unique<CpuBackend>(kWidth, kHeight));
    headless.Step();
    const Image cpu = system.backend().ReadPixels();
    system.SetBackend(std::move(gl));
    headless.Step();
    const Image reference = system.backend().ReadPixels();
    ASSERT_EQ(cpu.width, reference.width);
    ASSERT_EQ(cpu.height, reference.height);

    int inked = 0, far = 0;
    double total = 0.0;
    for (size_t i = 0; i < cpu.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(cpu.rgba[i + c] - reference.rgba[i + c]));
        total += worst;
        far += worst > 24 ? 1 : 0;
        inked += reference.rgba[i] < 60 ? 1 : 0;
    }
    EXPECT_GT(inked, 200) << "the text is drawn";
    EXPECT_LT(total / (kWidth * kHeight), 1.0) << "mean difference per pixel, of 255";
    EXPECT_LT(far, kWidth * kHeight / 200) << "pixels more than a tenth apart";
    Screen::Reset();
}
