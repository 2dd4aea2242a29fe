#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using Events = std::vector<std::string>;

namespace {

class EventSystemTest : public tavrin::test::UiFixture {
protected:
    Button& MakeButton(const std::string& name, Transform& parent, Vector2 position, Vector2 size)
    {
        auto& rect = Panel(name, parent, position, size);
        auto& button = rect.gameObject().AddComponent<Button>();
        button.onClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }

    Events clicks;
};

// Reads, in its Update, whether the button was clicked: the event system must already have run.
class ClickReader : public Behaviour {
public:
    void Update() override { seenInUpdate.push_back(clicked); }
    bool clicked = false;
    std::vector<bool> seenInUpdate;
};

TEST_F(EventSystemTest, ClickLandsOnTheTopmostRaycastTargetOnly)
{
    // Bottom canvas: "under" left, "over" (a later sibling) overlapping its right half, a label
    // without raycast target over the overlap, a pass-through group, a masked viewport, a rotated
    // button. Top canvas (higher sorting order, created first) covers the upper screen edge.
    Canvas& top = MakeCanvas("Top", 5);
    MakeButton("topBar", top.transform(), {0.f, 900.f}, {1080.f, 120.f});
    Canvas& canvas = MakeCanvas("Bottom", 0);
    MakeButton("under", canvas.transform(), {-100.f, 0.f}, {300.f, 200.f});
    MakeButton("over", canvas.transform(), {100.f, 0.f}, {300.f, 200.f});
    auto& label = Element("label", canvas.transform(), {100.f, 0.f}, {60.f, 60.f});
    label.gameObject().AddComponent<Text>().SetRaycastTarget(false);
    MakeButton("belowGhost", canvas.transform(), {0.f, -400.f}, {200.f, 200.f});
    auto& ghost = Panel("ghost", canvas.transform(), {0.f, -400.f}, {200.f, 200.f});
    ghost.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    auto& viewport = Panel("viewport", canvas.transform(), {0.f, 400.f}, {200.f, 100.f});
    viewport.gameObject().AddComponent<RectMask2D>();
    MakeButton("masked", viewport, {0.f, 100.f}, {200.f, 300.f});  // reaches 100 above the viewport
    auto& rotated = MakeButton("rotated", canvas.transform(), {0.f, -700.f}, {200.f, 20.f}).transform();
    rotated.SetLocalEulerAngles({0.f, 0.f, 90.f});  // now 20 wide, 200 tall

    struct Case {
        Vector2 offset;
        const char* clicked;  // "" = nothing
    };
    const Case cases[] = {
        {{-200.f, 0.f}, "under"},       // only "under" there
        {{0.f, 0.f}, "over"},           // both: the later sibling is on top
        {{100.f, 0.f}, "over"},         // under a label that is no raycast target
        {{0.f, 930.f}, "topBar"},       // the top canvas wins
        {{0.f, -400.f}, "belowGhost"},  // the ghost group lets pointers through
        {{0.f, 420.f}, "masked"},       // inside the mask
        {{0.f, 480.f}, ""},             // the button's part outside the mask takes nothing
        {{0.f, -620.f}, "rotated"},     // inside the turned rectangle
        {{80.f, -700.f}, ""},           // inside the unturned one only
        {{400.f, -300.f}, ""},          // empty screen
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(Center(c.offset));
        Events expected;
        if (*c.clicked) expected.push_back(c.clicked);
        EXPECT_EQ(clicks, expected) << "tap at offset " << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(EventSystem::current().Raycast(Center(c.offset)).isValid(), *c.clicked != '\0');
    }
}

TEST_F(EventSystemTest, NonInteractableButtonSwallowsTheClickAndCallsNothing)
{
    Canvas& canvas = MakeCanvas();
    MakeButton("behind", canvas.transform(), {0.f, 0.f}, {400.f, 400.f});
    Button& disabled = MakeButton("disabled", canvas.transform(), {0.f, 0.f}, {200.f, 200.f});
    disabled.SetInteractable(false);
    auto* image = disabled.GetComponent<Image>();
    EXPECT_EQ(image->tint(), disabled.colors().disabledColor);

    Tap(Center());
    EXPECT_TRUE(clicks.empty());  // neither the disabled button nor the one beneath

    disabled.SetInteractable(true);
    EXPECT_EQ(image->tint(), disabled.colors().normalColor);
    Tap(Center());
    EXPECT_EQ(clicks, Events{"disabled"});

    // A closing screen: its group turns every button inside non-interactable, still swallowing.
    clicks.clear();
    auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_EQ(image->tint(), disabled.colors().disabledColor);
    Tap(Center());
    Tap(Center({150.f, 0.f}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, PressTintsTheButtonUntilRelease)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("button", canvas.transform(), {0.f, 0.f}, {200.f, 200.f});
    Press(Center());
    EXPECT_EQ(button.GetComponent<Image>()->tint(), button.colors().pressedColor);
    Release(Center());
    EXPECT_EQ(button.GetComponent<Image>()->tint(), button.colors().normalColor);
}

TEST_F(EventSystemTest, DragIsDeliveredToTheElementWhereThePressBegan)
{
    Canvas& canvas = MakeCanvas();
    auto& a = Panel("a", canvas.transform(), {-200.f, 0.f}, {200.f, 200.f});
    a.gameObject().AddComponent<tavrin::test::PointerRecorder>(journal);
    auto& b = Panel("b", canvas.transform(), {200.f, 0.f}, {200.f, 200.f});
    b.gameObject().AddComponent<tavrin::test::PointerRecorder>(journal);

    Press(Center({-200.f, 0.f}));
    Move(Center({-195.f, 0.f}));  // under the drag threshold: a move, no drag yet
    Move(Center({0.f, 0.f}));     // over empty space
    Move(Center({200.f, 0.f}));   // over b
    Release(Center({200.f, 0.f}));
    EXPECT_EQ(journal, (Events{"a:down", "a:move", "a:beginDrag", "a:drag", "b:move", "a:drag", "a:up",
                               "a:endDrag"}));  // released elsewhere: no click

    journal.clear();
    Tap(Center({200.f, 0.f}));
    EXPECT_EQ(journal, (Events{"b:down", "b:up", "b:click"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstAncestorWithAHandler)
{
    Canvas& canvas = MakeCanvas();
    auto& card = Element("card", canvas.transform(), {0.f, 0.f}, {400.f, 400.f});
    card.gameObject().AddComponent<tavrin::test::PointerRecorder>(journal);
    auto& holder = Element("holder", card, {0.f, 0.f}, {300.f, 300.f});
    Panel("icon", holder, {0.f, 0.f}, {100.f, 100.f});

    Tap(Center());
    EXPECT_EQ(journal, (Events{"card:down", "card:up", "card:click"}));

    journal.clear();
    card.gameObject().GetComponent<tavrin::test::PointerRecorder>()->SetEnabled(false);
    Tap(Center());
    EXPECT_TRUE(journal.empty());  // a disabled handler is skipped, nothing above it
}

TEST_F(EventSystemTest, AButtonInsideADragAreaLetsGoWhenTheDragBegins)
{
    Canvas& canvas = MakeCanvas();
    auto& area = Panel("area", canvas.transform(), {0.f, 0.f}, {800.f, 800.f});
    area.gameObject().AddComponent<tavrin::test::PointerRecorder>(journal);
    auto& cell = MakeButton("cell", area, {0.f, 0.f}, {200.f, 200.f}).transform();

    Press(Center());
    EXPECT_TRUE(static_cast<Button*>(cell.gameObject().GetComponent<Button>())->isPressed());
    Move(Center({-60.f, 0.f}));
    EXPECT_FALSE(cell.gameObject().GetComponent<Button>()->isPressed());
    Release(Center());  // back over the cell, but the press became a drag
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(journal,
              (Events{"area:move", "area:beginDrag", "area:drag", "area:move", "area:drag", "area:endDrag"}));
}

TEST_F(EventSystemTest, TouchesAreRoutedEachOnTheirOwnAndTheMouseOnlyWithoutThem)
{
    Canvas& canvas = MakeCanvas();
    auto& left = Panel("left", canvas.transform(), {-300.f, 0.f}, {300.f, 300.f});
    left.gameObject().AddComponent<tavrin::test::PointerRecorder>(journal);
    auto& right = Panel("right", canvas.transform(), {300.f, 0.f}, {300.f, 300.f});
    right.gameObject().AddComponent<tavrin::test::PointerRecorder>(journal);

    Input::TouchDown(0, Center({-300.f, 0.f}));
    Input::TouchDown(1, Center({300.f, 0.f}));
    Input::MouseMove(Center({300.f, 50.f}));
    Input::MouseButton(0, true);
    headless.Step();
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(7));
    Input::TouchMove(0, Center({-300.f, 40.f}));
    Input::TouchMove(1, Center({300.f, -40.f}));
    headless.Step();
    Input::TouchUp(0, Center({-300.f, 40.f}));
    headless.Step();
    Input::TouchUp(1, Center({300.f, -40.f}));
    headless.Step(2);
    Input::MouseButton(0, false);
    headless.Step();
    // The mouse press happened while fingers touched: ignored. The fingers each got their own stream.
    EXPECT_EQ(journal, (Events{"left:down", "right:down", "left:move", "left:beginDrag", "left:drag",
                               "right:move", "right:beginDrag", "right:drag", "left:up", "left:click",
                               "left:endDrag", "right:up", "right:click", "right:endDrag"}));

    journal.clear();
    Input::MouseMove(Center({-300.f, 0.f}));
    Input::MouseButton(0, true);
    headless.Step();
    Input::MouseButton(0, false);
    headless.Step();
    EXPECT_EQ(journal, (Events{"left:down", "left:move", "left:up", "left:click"}));
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
    Input::MouseMove({5.f, 5.f});
    headless.Step();
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ClickIsVisibleToUpdateInTheFrameOfTheRelease)
{
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("button", canvas.transform(), {0.f, 0.f}, {200.f, 200.f});
    auto& reader = canvas.gameObject().AddComponent<ClickReader>();
    button.onClick.Add([&reader] { reader.clicked = true; });
    Press(Center());
    reader.seenInUpdate.clear();
    Input::TouchUp(0, Center());
    headless.Step();
    EXPECT_EQ(reader.seenInUpdate, std::vector<bool>{true});
}

TEST_F(EventSystemTest, SyntheticPointerUpEndsThePressForGood)
{
    Canvas& canvas = MakeCanvas();
    auto& pad = Panel("pad", canvas.transform(), {0.f, 0.f}, {400.f, 400.f});
    pad.gameObject().AddComponent<tavrin::test::PointerRecorder>(journal);

    Press(Center());
    Move(Center({50.f, 0.f}));
    EXPECT_EQ(EventSystem::current().SendPointerUp(pad.gameObject()), &pad.gameObject());
    Move(Center({80.f, 0.f}));
    Release(Center({80.f, 0.f}));
    // After the synthetic up only pointer moves arrive; no second up, no click, no end of drag.
    EXPECT_EQ(journal, (Events{"pad:down", "pad:move", "pad:beginDrag", "pad:drag", "pad:up", "pad:move"}));
}

TEST_F(EventSystemTest, HandlerThatThrowsIsLoggedAndTheOthersStillRun)
{
    struct Thrower : Behaviour, IPointerClickHandler {
        void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("button", canvas.transform(), {0.f, 0.f}, {200.f, 200.f});
    button.gameObject().AddComponent<Thrower>();
    Tap(Center());
    EXPECT_EQ(clicks, Events{"button"});
    EXPECT_TRUE(headless.log().Contains("boom"));
}

}  // namespace
