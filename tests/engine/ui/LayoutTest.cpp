/*
 * Checks where UI rectangles land, in canvas units and in screen pixels, and then how prefabs and
 * the image, text and slider components behave on top of them. Each test builds its own canvas and
 * elements, changes anchors, pivots, sizes or the screen, and reads the geometry back. Pixels are
 * canvas units times the canvas scale factor, with the origin at the screen's lower left, so
 * expected values depend on the scale read after the last resize.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public tavrin::test::UiFixture {};

// Coordinates reach about two thousand, where neighbouring floats are roughly 1e-4 apart, so the
// tolerance is a hundredth of a pixel.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen)
{
    struct Case {
        int width, height;
        float match, scale;
    };
    // The reference is 1080 x 1920. Match 0 takes the width ratio, 1 the height ratio, and values
    // between blend their logarithms: ratios 2 and 1 have base-2 logs 1 and 0, so match 0.5 gives
    // 2^0.5.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.f},
        {540, 960, 0.5f, 0.5f},
        {2160, 1920, 0.5f, std::sqrt(2.f)},  // twice as wide: halfway in log space
        {2160, 1920, 0.f, 2.f},
        {2160, 1920, 1.f, 1.f},
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // No frame is stepped between cases, so size and scale must both be current as soon as the
        // screen or the match changes.
        ExpectNear(canvas.size() * canvas.scaleFactor(), Screen::size(), "canvas covers the screen");
    }
}

TEST_F(LayoutTest, StretchAndCornerAnchorsFollowTheScreen)
{
    Canvas& canvas = MakeCanvas();
    // Stretched over the whole canvas with a margin of 10 units on every side.
    auto& stretch = Element("stretch", canvas.transform(), {0.f, 0.f}, {0.f, 0.f});
    stretch.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // Offsets run from each anchor to the matching corner, so an inward margin is positive at the
    // minimum and negative at the maximum.
    stretch.SetOffsetMin({10.f, 10.f});
    stretch.SetOffsetMax({-10.f, -10.f});
    // 100 x 50 in the upper-right corner, 20 / 30 units in from the edges.
    auto& corner = Element("corner", canvas.transform(), {0.f, 0.f}, {100.f, 50.f});
    corner.SetAnchors({1.f, 1.f}, {1.f, 1.f});
    // With pivot and anchors both in the upper-right corner, the anchored position is the gap
    // between the box's own corner and the canvas corner.
    corner.SetPivot({1.f, 1.f});
    corner.SetAnchoredPosition({-20.f, -30.f});
    // A child of the stretch at its lower-left, pivot at its centre.
    auto& child = Element("child", stretch, {0.f, 0.f}, {40.f, 40.f});
    // Anchored to its parent's corner, which is itself 10 units in, so the centre lands 10 + 25 =
    // 35 units from the screen's corner.
    child.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    child.SetAnchoredPosition({25.f, 25.f});

    // The two screens differ in aspect ratio as well as size, so a layout that merely scaled the
    // first result would fail on the second.
    for (Vector2 screen : {Vector2(1080.f, 1920.f), Vector2(1536.f, 2048.f)}) {
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        float s = canvas.scaleFactor();
        std::string at =
            std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
        Rect full = stretch.screenRect();
        ExpectNear(full.min(), Vector2(10.f * s), "stretch min at " + at);
        ExpectNear(full.max(), screen - Vector2(10.f * s), "stretch max at " + at);
        ExpectNear(stretch.rect().size(), screen / s - Vector2(20.f),
                   "stretch size in canvas units at " + at);
        Rect box = corner.screenRect();
        ExpectNear(box.max(), screen - Vector2(20.f, 30.f) * s, "corner max at " + at);
        ExpectNear(box.size(), Vector2(100.f, 50.f) * s, "corner size at " + at);
        ExpectNear(child.screenRect().center(), Vector2(35.f * s), "child centre at " + at);
        // Compared exactly: a resize moves the box on screen but must leave the stored anchored
        // position untouched.
        EXPECT_EQ(corner.anchoredPosition(), Vector2(-20.f, -30.f));
    }
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionNameTheSamePlace)
{
    Canvas& canvas = MakeCanvas();
    auto& box = Element("box", canvas.transform(), {0.f, 0.f}, {100.f, 100.f});
    box.SetAnchors({1.f, 0.f}, {1.f, 0.f});  // lower-right corner
    box.SetAnchoredPosition({-100.f, 200.f});
    // The canvas is 1080 x 1920 units around its centre.
    EXPECT_EQ(box.localPosition(), Vector3(540.f - 100.f, -960.f + 200.f, 0.f));
    ExpectNear(Vector2(box.position()), Vector2(980.f, 200.f), "world position is screen pixels");

    // Moved through the Transform API (as a position tween would): anchoredPosition follows.
    box.SetPosition({900.f, 300.f, 0.f});
    // The anchor is at pixel (1080, 0), so x is 900 - 1080 = -180 and y stays 300.
    ExpectNear(box.anchoredPosition(), Vector2(-180.f, 300.f), "after SetPosition");
    box.SetLocalPosition({0.f, 0.f, 5.f});
    // Local zero is the canvas centre, which lies 540 left of and 960 above the lower-right
    // anchor. Depth has no part in the anchored position and must survive the conversion.
    ExpectNear(box.anchoredPosition(), Vector2(-540.f, 960.f), "after SetLocalPosition");
    EXPECT_EQ(box.localPosition().z, 5.f);

    // A screen resize moves the corner-anchored box: the frame's layout pass updates the Transform
    // view even if nobody reads the RectTransform.
    box.SetAnchoredPosition({-100.f, 200.f});
    Screen::SetSize(540, 960);
    headless.Step();
    // Half the reference size gives scale 0.5, so the offset (-100, 200) becomes (-50, 100) pixels
    // from the corner at (540, 0).
    ExpectNear(Vector2(box.position()), Vector2(540.f - 50.f, 100.f), "after resize, before any layout read");
}

TEST_F(LayoutTest, PivotRotationAndScaleShapeTheScreenCorners)
{
    Canvas& canvas = MakeCanvas();
    auto& bar = Element("bar", canvas.transform(), {0.f, 0.f}, {200.f, 20.f});
    // The pivot sits at the canvas centre, pixel (540, 960), and both rotation and scale work
    // around that point.
    bar.SetPivot({0.f, 0.5f});  // turns around its left end
    bar.SetLocalEulerAngles({0.f, 0.f, 90.f});
    bar.SetLocalScale({2.f, 1.f, 1.f});
    auto corners = bar.GetWorldCorners();
    // Lower-left local corner (0, -10) -> x scaled, then turned a quarter left.
    ExpectNear(Vector2(corners[0]), Vector2(540.f + 10.f, 960.f), "lower-left");
    // Local (200, 10) is scaled to (400, 10), then the quarter turn makes it (-10, 400). Scaling
    // after the turn would stretch the wrong axis.
    ExpectNear(Vector2(corners[2]), Vector2(540.f - 10.f, 960.f + 400.f), "upper-right");
    // The turned bar covers x 530 to 550 and y 960 to 1360. The second point would lie inside the
    // bar if it were scaled but not turned, so the pair shows that hit testing respects rotation.
    EXPECT_TRUE(bar.ContainsScreenPoint({540.f, 1300.f}));
    EXPECT_FALSE(bar.ContainsScreenPoint({700.f, 965.f}));

    // Changing the pivot keeps anchoredPosition, so the rectangle moves around the pivot point.
    auto& plate = Element("plate", canvas.transform(), {0.f, 0.f}, {100.f, 100.f});
    plate.SetPivot({1.f, 1.f});
    // With the default centre pivot this corner would be at (590, 1010).
    ExpectNear(plate.screenRect().max(), Vector2(540.f, 960.f), "pivot at the upper-right corner");
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsKeepsTheAnchors)
{
    Canvas& canvas = MakeCanvas();
    auto& row = Element("row", canvas.transform(), {0.f, 0.f}, {0.f, 100.f});
    row.SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    // The size delta is the wanted size minus the span between the anchors: 600 - 1080 = -480
    // across. Vertically the anchors coincide, so the delta is the height itself.
    row.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600.f);
    row.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80.f);
    EXPECT_EQ(row.rect().size(), Vector2(600.f, 80.f));
    EXPECT_EQ(row.sizeDelta(), Vector2(600.f - 1080.f, 80.f));
    EXPECT_EQ(row.anchorMax(), Vector2(1.f, 0.5f));
}

// Logs its lifecycle hooks with the object's name, so one list shows the order across several
// objects.
class Journal : public Behaviour {
public:
    explicit Journal(std::vector<std::string>& out) : out_(out) {}
    void Awake() override
    {
        // The child count tells whether the hierarchy was already complete when Awake ran.
        out_.push_back(name() + ".Awake sees child " + (transform().childCount() > 0 ? "yes" : "no"));
    }
    void OnEnable() override { out_.push_back(name() + ".OnEnable"); }

private:
    // Held by reference, so the vector must be alive whenever Awake or OnEnable can run.
    std::vector<std::string>& out_;
};

TEST_F(LayoutTest, PrefabsInstantiateWithARectTransformRootInPrefabOrder)
{
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> hooks;
    auto prefab = MakePrefab("Row", [&](GameObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta({300.f, 80.f});
        root.AddComponent<Journal>(hooks);
        auto& label = world().CreateGameObjectWith<RectTransform>("Label", &root.transform());
        label.AddComponent<Journal>(hooks);
    });
    GameObject& row = RectTransform::Instantiate(*prefab, &canvas.transform());
    EXPECT_EQ(row.name(), "Row(Clone)");
    // Must hold before the static_cast below, which would be undefined on a plain Transform; the
    // assertion ends the test first.
    ASSERT_NE(dynamic_cast<RectTransform*>(&row.transform()), nullptr);
    EXPECT_EQ(row.transform().parent(), &canvas.transform());
    EXPECT_EQ(static_cast<RectTransform&>(row.transform()).rect().size(), Vector2(300.f, 80.f));
    // Every Awake comes before any OnEnable, parent before child. Just four entries also means
    // that building the prefab ran no hooks, and only the root gets the "(Clone)" suffix.
    EXPECT_EQ(hooks, (std::vector<std::string>{"Row(Clone).Awake sees child yes", "Label.Awake sees child no",
                                               "Row(Clone).OnEnable", "Label.OnEnable"}));
    headless.Step();
    EXPECT_EQ(world().Find("[ui prefab build]"), nullptr);  // the build holder is gone
}

TEST_F(LayoutTest, ImageTextAndSliderKeepTheirValuesInRange)
{
    Canvas& canvas = MakeCanvas();
    auto& icon = Element("icon", canvas.transform(), {0.f, 0.f}, {50.f, 50.f});
    auto& image = icon.gameObject().AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillOrigin(3);  // out of range for horizontal
    EXPECT_EQ(image.fillOrigin(), 0);
    // NaN needs its own case: it fails every ordering comparison, so a plain clamp could let it
    // through.
    for (auto [in, out] : {std::pair{-0.5f, 0.f}, {0.25f, 0.25f}, {1.5f, 1.f}, {NAN, 0.f}}) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount(), out) << in;
    }
    image.SetNativeSize();  // no sprite: nothing to size to
    EXPECT_EQ(icon.sizeDelta(), Vector2(50.f, 50.f));
    // Stretched anchors would add the parent's size to the size delta. Taking the native size must
    // therefore collapse them to a point for the rectangle to measure exactly 128 x 64.
    icon.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    image.SetSprite(Sprite{"Coin", {128.f, 64.f}});
    image.SetNativeSize();
    EXPECT_EQ(icon.anchorMax(), icon.anchorMin());
    EXPECT_EQ(icon.rect().size(), Vector2(128.f, 64.f));
    icon.SetSizeDelta({100.f, 100.f});
    image.SetPreserveAspect(true);
    // The 2:1 sprite fits the 100 x 100 box at full width and half height, centred, hence y from
    // -25 to 25.
    EXPECT_EQ(image.drawRect(), (Rect{-50.f, -25.f, 100.f, 50.f}));

    auto& text = icon.gameObject().AddComponent<Text>();
    text.SetFontSize(0);
    EXPECT_EQ(text.fontSize(), 1);
    // The bounds arrive reversed; the maximum is raised to the minimum of 20.
    text.SetBestFitRange(20, 5);
    EXPECT_EQ(text.maxSize(), 20);

    auto& slider =
        Element("slider", canvas.transform(), {0.f, 0.f}, {400.f, 40.f}).gameObject().AddComponent<Slider>();
    std::vector<float> changes;
    slider.onValueChanged.Add([&](float v) { changes.push_back(v); });
    // Neither this nor the whole-number switch may notify, as the value stays 0; the list checked
    // below starts with 7.
    slider.SetMaxValue(20.f);
    slider.SetWholeNumbers(true);
    slider.SetValue(7.4f);
    slider.SetValue(7.2f);  // rounds to the same 7: no notification
    slider.SetValue(99.f);
    // Clamped to the minimum of 0 like any other value, but without adding to the list.
    slider.SetValueWithoutNotify(-3.f);
    EXPECT_EQ(changes, (std::vector<float>{7.f, 20.f}));
    EXPECT_EQ(slider.value(), 0.f);

    // Pressing the track sets the value from the pointer, through the event system.
    auto& fill = Element("fill", slider.transform(), {0.f, 0.f}, {0.f, 0.f});
    slider.SetFillRect(&fill);
    slider.gameObject().AddComponent<Image>();
    // The track runs from -200 to 200, so x = 100 is (100 + 200) / 400 = 0.75 of the way, and 0.75
    // x 20 = 15. The slider shows the same fraction by moving the fill's right anchor.
    Tap(Center({100.f, 0.f}));  // three quarters along
    EXPECT_EQ(slider.value(), 15.f);
    EXPECT_EQ(fill.anchorMax().x, 0.75f);
}

}  // namespace
