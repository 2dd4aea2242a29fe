#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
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
