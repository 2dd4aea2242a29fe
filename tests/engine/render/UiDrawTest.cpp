#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

constexpr int kSize = 200;

// A 200 x 200 screen with a canvas of one unit per pixel, drawn offscreen over a black frame.
class UiDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(kSize, kSize);
        auto backend = GlBackend::CreateOffscreen(kSize, kSize);
        if (!backend) GTEST_SKIP() << "no offscreen OpenGL (EGL surfaceless) on this machine";
        headless.world().Subsystem<RenderSystem>().SetBackend(std::move(backend));
        auto& object = headless.world().CreateGameObjectWith<ui::RectTransform>("Canvas");
        canvas = &object.AddComponent<ui::Canvas>();
        canvas->SetScaleMode(ui::Canvas::ScaleMode::ConstantPixelSize);
    }
    void TearDown() override { Screen::Reset(); }

    // A centred element of the given size.
    GameObject& Element(const std::string& name, Vector2 size)
    {
        auto& object = headless.world().CreateGameObjectWith<ui::RectTransform>(name, &canvas->transform());
        auto* rect = static_cast<ui::RectTransform*>(&object.transform());
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetPivot(Vector2(0.5f));
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(Vector2(0.f));
        return object;
    }

    Image Frame()
    {
        headless.Step();
        return headless.world().Subsystem<RenderSystem>().backend().ReadPixels();
    }

    template <class Pred>
    static int Count(const Image& image, Pred pred)
    {
        int n = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) n += pred(image.GetPixel(x, y)) ? 1 : 0;
        }
        return n;
    }

    tavrin::test::HeadlessWorld headless;
    ui::Canvas* canvas = nullptr;
};

bool IsGreen(Color c)
{
    return c.g > 0.5f && c.r < 0.2f;
}

}  // namespace

TEST_F(UiDrawTest, RadialFillCoversItsFractionOfTheRectangle)
{
    auto& image = Element("Fill", {100.f, 100.f}).AddComponent<ui::Image>();
    image.SetColor(Color(0.f, 1.f, 0.f, 1.f));
    image.SetType(ui::Image::Type::Filled);
    image.SetFillMethod(ui::Image::FillMethod::Radial360);
    image.SetFillOrigin(0);  // from the bottom, clockwise: towards the left first

    const struct {
        float amount;
        int expected;
    } cases[] = {{1.f, 10000}, {0.25f, 2500}, {0.5f, 5000}, {0.1f, 1000}, {0.f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        image.SetFillAmount(c.amount);
        const Image frame = Frame();
        EXPECT_NEAR(Count(frame, IsGreen), c.expected, 120);
    }
    image.SetFillAmount(0.25f);
    const Image quarter = Frame();
    EXPECT_TRUE(IsGreen(quarter.GetPixel(75, 75))) << "the lower-left quarter";
    EXPECT_FALSE(IsGreen(quarter.GetPixel(125, 75)));
    EXPECT_FALSE(IsGreen(quarter.GetPixel(125, 125)));

    // Anticlockwise from the bottom takes the lower-right quarter instead.
    image.SetFillClockwise(false);
    const Image mirrored = Frame();
    EXPECT_TRUE(IsGreen(mirrored.GetPixel(125, 75)));
    EXPECT_FALSE(IsGreen(mirrored.GetPixel(75, 75)));
}

TEST_F(UiDrawTest, HorizontalFillAndCanvasAlphaApply)
{
    auto& image = Element("Bar", {100.f, 20.f}).AddComponent<ui::Image>();
    image.SetColor(Color(0.f, 1.f, 0.f, 1.f));
    image.SetType(ui::Image::Type::Filled);
    image.SetFillMethod(ui::Image::FillMethod::Horizontal);
    image.SetFillAmount(0.3f);
    const Image frame = Frame();
    EXPECT_NEAR(Count(frame, IsGreen), 600, 40);
    EXPECT_TRUE(IsGreen(frame.GetPixel(60, 100)));
    EXPECT_FALSE(IsGreen(frame.GetPixel(90, 100)));

    image.SetAlpha(0.5f);
    EXPECT_NEAR(Frame().GetPixel(60, 100).g, 0.5f, 0.02f);
}

TEST_F(UiDrawTest, TextDrawsGlyphsAndTheOutlineSurroundsThem)
{
    auto& label = Element("Label", {180.f, 60.f});
    auto& text = label.AddComponent<ui::Text>();
    text.SetText("Hide & Seek 1:23 Жж");
    text.SetFontSize(20);
    text.SetColor(Color(1.f));
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    auto white = [](Color c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; };
    auto red = [](Color c) { return c.r > 0.5f && c.g < 0.3f; };

    const Image plain = Frame();
    const int inked = Count(plain, white);
    EXPECT_GT(inked, 300);
    EXPECT_EQ(Count(plain, red), 0);
    // Centred: ink on both sides of the middle, none near the top of the screen.
    int left = 0, right = 0, top = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!white(plain.GetPixel(x, y))) continue;
            (x < kSize / 2 ? left : right)++;
            if (y > 140) ++top;
        }
    }
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
    EXPECT_EQ(top, 0);

    auto& outline = label.AddComponent<ui::Outline>();
    outline.SetEffectColor(Color(1.f, 0.f, 0.f, 1.f));
    outline.SetEffectDistance({2.f, -2.f});
    const Image outlined = Frame();
    EXPECT_GT(Count(outlined, red), inked / 3) << "the outline shows around the glyphs";
    EXPECT_GT(Count(outlined, white), inked / 3) << "the glyphs stay on top";
}

TEST_F(UiDrawTest, SpritesResolveByNameAndScreenshotsScaleTheCanvas)
{
    auto texture = std::make_shared<Texture>(2, 1, "TwoTone");
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixel(0, 0, Color(1.f, 0.f, 0.f, 1.f));
    texture->SetPixel(1, 0, Color(0.f, 0.f, 1.f, 1.f));
    headless.world().Subsystem<RenderSystem>().ui().RegisterSprite("two-tone", Sprite::Create(texture));
    auto& image = Element("Icon", {100.f, 100.f}).AddComponent<ui::Image>();
    image.SetSprite(ui::Sprite{"two-tone", {2.f, 1.f}});
    const Image frame = Frame();
    EXPECT_NEAR(frame.GetPixel(70, 100).r, 1.f, 0.01f);
    EXPECT_NEAR(frame.GetPixel(130, 100).b, 1.f, 0.01f);

    // A capture at half the screen size shows the same picture, smaller.
    const Image half = Screenshot::Capture(headless.world(), kSize / 2, kSize / 2);
    ASSERT_EQ(half.width, kSize / 2);
    EXPECT_NEAR(half.GetPixel(35, 50).r, 1.f, 0.01f);
    EXPECT_NEAR(half.GetPixel(65, 50).b, 1.f, 0.01f);
    EXPECT_NEAR(half.GetPixel(10, 10).r, 0.f, 0.01f);
}

namespace {

// A 4 x 4 texture whose outer ring of pixels is red and whose middle 2 x 2 is blue, with a border of 1
// pixel on every side: any stretch of the corners shows as red spreading inwards.
std::shared_ptr<Sprite> FramedSprite()
{
    auto texture = std::make_shared<Texture>(4, 4, "Framed");
    texture->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool edge = x == 0 || y == 0 || x == 3 || y == 3;
            texture->SetPixel(x, y, edge ? Color(1.f, 0.f, 0.f, 1.f) : Color(0.f, 0.f, 1.f, 1.f));
        }
    }
    auto sprite = Sprite::Create(texture);
    sprite->SetBorder({1.f, 1.f, 1.f, 1.f});
    return sprite;
}

bool IsRed(Color c)
{
    return c.r > 0.5f && c.b < 0.3f;
}
bool IsBlue(Color c)
{
    return c.b > 0.5f && c.r < 0.3f;
}

}  // namespace

TEST_F(UiDrawTest, SlicedImagesKeepTheirCornersAndStretchTheMiddle)
{
    headless.world().Subsystem<RenderSystem>().ui().RegisterSprite("framed", FramedSprite());
    auto& image = Element("Panel", {120.f, 80.f}).AddComponent<ui::Image>();
    image.SetSprite(ui::Sprite{"framed", {4.f, 4.f}});
    image.SetPixelsPerUnitMultiplier(0.1f);  // 1 border pixel = 10 canvas units

    const struct {
        ui::Image::Type type;
        bool fillCenter;
        int red, blue;
    } cases[] = {
        // Simple stretches the 4 pixels: each is 30 x 20, the red ring covers 3/4 of the area.
        {ui::Image::Type::Simple, true, 9600 - 2400, 2400},
        // Sliced: a 10-unit red frame around a 100 x 60 blue middle.
        {ui::Image::Type::Sliced, true, 9600 - 6000, 6000},
        {ui::Image::Type::Sliced, false, 9600 - 6000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.fillCenter);
        image.SetType(c.type);
        image.SetFillCenter(c.fillCenter);
        const Image frame = Frame();
        EXPECT_NEAR(Count(frame, IsRed), c.red, 150);
        EXPECT_NEAR(Count(frame, IsBlue), c.blue, 150);
    }

    // Smaller than two corners: the corners shrink to meet, nothing folds over.
    image.SetType(ui::Image::Type::Sliced);
    image.SetFillCenter(true);
    image.SetPixelsPerUnitMultiplier(0.01f);  // corners of 100 units in a 120 x 80 rectangle
    const Image tight = Frame();
    EXPECT_NEAR(Count(tight, IsRed), 9600, 150);
    EXPECT_EQ(Count(tight, IsBlue), 0);
}

TEST_F(UiDrawTest, MasksClipDrawingToTheirRectangle)
{
    // A 60 x 60 mask at the centre, holding a 100 x 100 green square shifted right by 40.
    auto& viewport = Element("Viewport", {60.f, 60.f});
    viewport.AddComponent<ui::RectMask2D>();
    auto& child = headless.world().CreateGameObjectWith<ui::RectTransform>("Content", &viewport.transform());
    auto* rect = static_cast<ui::RectTransform*>(&child.transform());
    rect->SetSizeDelta({100.f, 100.f});
    rect->SetAnchoredPosition({40.f, 0.f});
    auto& image = child.AddComponent<ui::Image>();
    image.SetColor(Color(0.f, 1.f, 0.f, 1.f));
    auto& outline = child.AddComponent<ui::Outline>();  // the outline's copies are clipped as well
    outline.SetEffectColor(Color(0.f, 1.f, 0.f, 1.f));
    outline.SetEffectDistance({3.f, 3.f});

    // Overlap of [-13, 93] x [-53, 53] (the square and its outline) with [-30, 30]^2: 43 x 60.
    const Image frame = Frame();
    EXPECT_NEAR(Count(frame, IsGreen), 43 * 60, 80);
    EXPECT_TRUE(IsGreen(frame.GetPixel(110, 100)));
    EXPECT_FALSE(IsGreen(frame.GetPixel(140, 100))) << "outside the mask on the right";
    EXPECT_FALSE(IsGreen(frame.GetPixel(100, 135))) << "outside the mask above";

    // A mask turned by 45 degrees with a radial fill inside: the cut follows the turned edges.
    rect->SetAnchoredPosition({0.f, 0.f});
    image.SetType(ui::Image::Type::Filled);
    image.SetFillAmount(1.f);
    viewport.transform().SetLocalRotation(glm::angleAxis(glm::radians(45.f), Vector3(0.f, 0.f, 1.f)));
    const Image turned = Frame();
    EXPECT_NEAR(Count(turned, IsGreen), 3600, 150);
    EXPECT_TRUE(IsGreen(turned.GetPixel(100, 140))) << "a corner of the diamond, outside the upright square";
    EXPECT_FALSE(IsGreen(turned.GetPixel(128, 128))) << "a corner of the upright square, outside the diamond";

    // Nested masks: only what lies inside both shows; a disabled mask clips nothing.
    viewport.transform().SetLocalRotation(QuaternionIdentity);
    auto& inner = headless.world().CreateGameObjectWith<ui::RectTransform>("Inner", &viewport.transform());
    auto* innerRect = static_cast<ui::RectTransform*>(&inner.transform());
    innerRect->SetSizeDelta({200.f, 20.f});
    inner.AddComponent<ui::RectMask2D>();
    child.transform().SetParent(&inner.transform(), false);
    EXPECT_NEAR(Count(Frame(), IsGreen), 60 * 20, 60);
    viewport.GetComponent<ui::RectMask2D>()->SetEnabled(false);
    EXPECT_NEAR(Count(Frame(), IsGreen), 106 * 20, 80);
}
