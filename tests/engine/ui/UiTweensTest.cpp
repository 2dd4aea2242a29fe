/*
 * Runs the UI tweens on a single element, a frame at a time, and compares the properties they
 * write with values worked out by hand. The main test is a table: each row sets a start value,
 * starts a linear tween and reads the property half way and after the end. The other tests cover
 * text fades, snapping to whole units, and which component a tween belongs to when tweens are
 * killed or the object is destroyed. The count of active tweens is shared by the whole process, so
 * the tests also check that finished tweens leave it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Frames in one second of headless stepping: Step(30) brings a 1 s tween to its middle.
constexpr int kSecond = 60;

// Its members are public because the functions in the case table are not members of the fixture
// and reach the components through a reference to it.
class UiTweensTest : public tavrin::test::UiFixture {
public:
    UiTweensTest()
    {
        Canvas& canvas = MakeCanvas();
        rect = &Element("Element", canvas.transform(), {0.f, 0.f}, {100.f, 100.f});
        image = &rect->gameObject().AddComponent<Image>();
        outline = &rect->gameObject().AddComponent<Outline>();
        image->SetType(Image::Type::Filled);
    }

    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Outline* outline = nullptr;
};

// Each kind: start value, a linear tween over 1 s, the value half way and at the end.
struct Case {
    std::string name;
    // Sets the start value before creating the tween, so a row does not depend on what the row
    // before it left behind.
    std::function<void(UiTweensTest&)> start;
    // Packs the property into four components, with 0 in those it has no use for, so that one loop
    // can compare every kind. The position row also returns the local x, to show that the
    // transform follows the anchored position.
    std::function<Vector4(UiTweensTest&)> read;
    Vector4 half;
    Vector4 end;
};

}  // namespace

TEST_F(UiTweensTest, EachKindMovesItsPropertyAndOnlyThat)
{
    // Colours start as (0.2, 0.4, 0.6, 1): fades must leave the colour channels alone.
    const Color base(0.2f, 0.4f, 0.6f, 1.f);
    // With a linear ease, half the time is half the change: the colour row goes from (0, 0, 0, 0)
    // to (1, 0.5, 0, 1) and must read (0.5, 0.25, 0, 0.5) in the middle.
    const std::vector<Case> cases = {
        {"fill",
         [](UiTweensTest& t) {
             t.image->SetFillAmount(1.f);
             DOFillAmount(*t.image, 0.f, 1.f).SetEase(Ease::Linear);
         },
         [](UiTweensTest& t) { return Vector4(t.image->fillAmount(), 0.f, 0.f, 0.f); },
         {0.5f, 0.f, 0.f, 0.f},
         {0.f, 0.f, 0.f, 0.f}},
        {"anchorPos",
         [](UiTweensTest& t) {
             t.rect->SetAnchoredPosition({0.f, 0.f});
             DOAnchorPos(*t.rect, {100.f, -50.f}, 1.f).SetEase(Ease::Linear);
         },
         [](UiTweensTest& t) { return Vector4(t.rect->anchoredPosition(), t.rect->localPosition().x, 0.f); },
         {50.f, -25.f, 50.f, 0.f},
         {100.f, -50.f, 100.f, 0.f}},
        {"fadeImage",
         [base](UiTweensTest& t) {
             t.image->SetColor(base);
             DOFade(*t.image, 0.f, 1.f).SetEase(Ease::Linear);
         },
         [](UiTweensTest& t) { return t.image->color(); },
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 0.f}},
        {"fadeOutline",
         [base](UiTweensTest& t) {
             t.outline->SetEffectColor(base);
             DOFade(*t.outline, 0.f, 1.f).SetEase(Ease::Linear);
         },
         [](UiTweensTest& t) { return t.outline->effectColor(); },
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 0.f}},
        {"color",
         [](UiTweensTest& t) {
             t.image->SetColor(Color(0.f, 0.f, 0.f, 0.f));
             DOColor(*t.image, Color(1.f, 0.5f, 0.f, 1.f), 1.f).SetEase(Ease::Linear);
         },
         [](UiTweensTest& t) { return t.image->color(); },
         {0.5f, 0.25f, 0.f, 0.5f},
         {1.f, 0.5f, 0.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(*this);
        headless.Step(kSecond / 2);
        const Vector4 half = c.read(*this);
        // Brings the total to 61 frames, one past the full second, so that the tween has finished
        // when its end value is read.
        headless.Step(kSecond / 2 + 1);
        const Vector4 end = c.read(*this);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(half[i], c.half[i], 1e-3f) << "half, component " << i;
            EXPECT_NEAR(end[i], c.end[i], 1e-4f) << "end, component " << i;
        }
        // A tween that lingered here would go on writing to the components during the next row.
        EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    }
}

TEST_F(UiTweensTest, TextFadeKeepsTheTextColour)
{
    auto& label = Element("Label", *rect, {0.f, 0.f}, {50.f, 20.f}).gameObject().AddComponent<Text>();
    label.SetColor(Color(1.f, 0.f, 0.f, 1.f));
    DOFade(label, 0.25f, 0.5f);
    // Twice the fade's length. Just the end value is compared, so the ease does not matter here.
    headless.Step(kSecond);
    EXPECT_EQ(label.color(), Color(1.f, 0.f, 0.f, 0.25f));
}

TEST_F(UiTweensTest, SnappingWritesWholeUnits)
{
    rect->SetAnchoredPosition({0.f, 0.f});
    // The last argument turns snapping on. Without it, frame 7 would give x = 10 * 7 / 60, about
    // 1.17, and y = 0.35.
    DOAnchorPos(*rect, {10.f, 3.f}, 1.f, true).SetEase(Ease::Linear);
    // Nine passes of 7 frames make 63, so the samples fall at uneven points of the tween and the
    // last one comes after its end.
    for (int frame = 0; frame < kSecond; frame += 7) {
        headless.Step(7);
        const Vector2 p = rect->anchoredPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

TEST_F(UiTweensTest, TweensTargetTheirComponent)
{
    image->SetAlpha(1.f);
    DOFade(*image, 0.f, 1.f);
    DOFillAmount(*image, 0.f, 1.f);
    DOFade(*outline, 0.f, 1.f);
    // All three components sit on one object, so the count of 2 shows that tweens are matched by
    // component and not by object.
    EXPECT_EQ(Tween::KillTarget(*image), 2);  // the outline's fade is its own
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);

    // Destroying the object stops the remaining one quietly.
    bool completed = false;
    // Joins the outline's fade, so two tweens are running when their object is destroyed.
    DOFade(*image, 0.f, 1.f).OnComplete([&] { completed = true; });
    Object::Destroy(&rect->gameObject());
    // Longer than the tween, so OnComplete would have run by now had the tween outlived its
    // target.
    headless.Step(kSecond + 5);
    EXPECT_FALSE(completed);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    EXPECT_TRUE(headless.log().errors().empty());
}
