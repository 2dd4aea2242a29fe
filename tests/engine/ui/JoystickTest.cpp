/*
 * Plays simulated fingers against a joystick and checks its value, its handle position and the
 * events it raises. The fixture nests background and handle under a touch area, wires them to the
 * joystick and runs one frame before the test body starts. Presses, moves and releases then go
 * through the fixture, while the listeners log "down" and "up" in order and count value changes.
 * Tests read the stick before releasing it, because a release returns it to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A touch area over the lower half of the screen; the stick's background is 200 x 200 (radius 100)
// with a handle at its centre.
class JoystickTest : public tavrin::test::UiFixture {
protected:
    // The area's centre lies 480 units below the canvas centre at y 960, so it spans y 0 to 960
    // and the presses at y 300 to 500 land on it.
    JoystickTest()
    {
        Canvas& canvas = MakeCanvas();
        area = &Panel("area", canvas.transform(), {0.f, -480.f}, {1080.f, 960.f});
        background = &Panel("background", *area, {0.f, 0.f}, {200.f, 200.f});
        handle = &Panel("handle", *background, {0.f, 0.f}, {80.f, 80.f});
        joystick = &area->gameObject().AddComponent<Joystick>();
        joystick->SetBackground(background);
        joystick->SetHandle(handle);
        // Listeners are registered under this fixture as owner, which is the key the destructor
        // uses to remove them.
        joystick->onPointerDown.Add(this, [this] { notes.push_back("down"); });
        joystick->onPointerUp.Add(this, [this] { notes.push_back("up"); });
        joystick->onValueChanged.Add(this, [this](Vector2) { ++valueChanges; });
        headless.Step();
    }
    // The world outlives this fixture's members and its teardown releases a held stick.
    ~JoystickTest() override
    {
        // Some tests end with a finger still down, so a later release could otherwise append to a
        // vector that is already destroyed.
        joystick->onPointerDown.RemoveAll(this);
        joystick->onPointerUp.RemoveAll(this);
        joystick->onValueChanged.RemoveAll(this);
    }

    Joystick* joystick = nullptr;
    RectTransform* area = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    std::vector<std::string> notes;
    // Counts notifications only; the value passed along is ignored.
    int valueChanges = 0;
};

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(JoystickTest, StickAppearsUnderTheFingerAndFollowsWithinItsRange)
{
    EXPECT_FALSE(background->gameObject().activeSelf());  // hidden until touched
    const Vector2 press(300.f, 400.f);
    Press(press);
    EXPECT_TRUE(background->gameObject().activeSelf());
    ExpectNear(background->screenRect().center(), press, "background under the finger");
    EXPECT_EQ(notes, std::vector<std::string>{"down"});

    // Both settings change while the finger is already down and must apply from the next move. The
    // dead zone is a fraction of the radius: (10, 10) has length 0.14, below 0.2, and gives zero.
    // Values past it are not rescaled, so 50 pixels still read 0.5.
    joystick->SetDeadZone(0.2f);
    joystick->SetHandleRange(0.5f);
    struct Case {
        Vector2 offset;  // finger from the press point, pixels
        Vector2 value;
    };
    // Offsets are divided by the radius of 100, then shortened to length 1 if longer: (-300, 400)
    // becomes (-3, 4), of length 5, and ends as (-0.6, 0.8).
    const Case cases[] = {
        {{50.f, 0.f}, {0.5f, 0.f}},       {{60.f, -80.f}, {0.6f, -0.8f}},
        {{10.f, 10.f}, {0.f, 0.f}},  // inside the dead zone
        {{300.f, 0.f}, {1.f, 0.f}},  // beyond the rim: clamped to length 1
        {{-300.f, 400.f}, {-0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        Move(press + c.offset);
        std::string at = "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
        ExpectNear(joystick->input(), c.value, at);
        // The handle range scales only the drawn handle, not the value: (0.6, -0.8) puts the
        // handle at (30, -40).
        ExpectNear(handle->anchoredPosition(), c.value * 100.f * 0.5f, "handle at " + at);
    }

    Release(press + Vector2(-300.f, 400.f));
    EXPECT_EQ(joystick->input(), Vector2(0.f));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(0.f));
    EXPECT_FALSE(background->gameObject().activeSelf());
    EXPECT_EQ(notes, (std::vector<std::string>{"down", "up"}));
}

TEST_F(JoystickTest, AxisOptionsAndSnapping)
{
    struct Case {
        Joystick::AxisOptions axes;
        bool snap;
        Vector2 offset;
        Vector2 expected;  // Horizontal(), Vertical()
    };
    using Axes = Joystick::AxisOptions;
    const Case cases[] = {
        {Axes::Both, false, {30.f, 40.f}, {0.3f, 0.4f}},
        {Axes::Both, true, {30.f, 40.f}, {1.f, 1.f}},     // 37 degrees from up: both axes
        {Axes::Both, true, {10.f, 80.f}, {0.f, 1.f}},     // within 22.5 degrees of up: vertical only
        {Axes::Both, true, {-80.f, -10.f}, {-1.f, 0.f}},  // within 22.5 degrees of horizontal
        {Axes::Horizontal, false, {30.f, 40.f}, {0.3f, 0.f}},
        {Axes::Horizontal, true, {-30.f, 40.f}, {-1.f, 0.f}},
        {Axes::Vertical, true, {30.f, -40.f}, {0.f, -1.f}},
    };
    const Vector2 press(540.f, 500.f);
    for (const Case& c : cases) {
        // One joystick serves all the cases, so each sets its options before a complete press,
        // move and release and starts from a centred stick.
        joystick->SetAxisOptions(c.axes);
        joystick->SetSnapX(c.snap);
        joystick->SetSnapY(c.snap);
        Press(press);
        Move(press + c.offset);
        ExpectNear(joystick->Direction(), c.expected,
                   "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        Release(press + c.offset);
    }
}

TEST_F(JoystickTest, DisablingMidDragRecentresOnceAndIgnoresTheRestOfThatTouch)
{
    const Vector2 press(300.f, 400.f);
    Press(press);
    Move(press + Vector2(80.f, 0.f));
    // Stops the test if the stick never moved, since the zero checks below would then prove
    // nothing. The 80 pixel drag should read 0.8.
    ASSERT_GT(joystick->input().x, 0.5f);
    int changesBefore = valueChanges;

    // Disabling has to end the press by itself: value and handle return to zero, with one "up" and
    // exactly one value change.
    joystick->SetEnabled(false);
    EXPECT_EQ(joystick->input(), Vector2(0.f));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(0.f));
    EXPECT_EQ(notes, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(valueChanges, changesBefore + 1);

    joystick->SetEnabled(true);
    // Enabling again must not resume the old touch. If it did, this move would read 0.9 and the
    // release would log a second "up".
    Move(press + Vector2(90.f, 0.f));  // the same finger keeps dragging
    Release(press + Vector2(90.f, 0.f));
    EXPECT_EQ(joystick->input(), Vector2(0.f));
    EXPECT_EQ(notes, (std::vector<std::string>{"down", "up"}));
}

TEST_F(JoystickTest, FollowsOneFingerAtATime)
{
    const Vector2 press(300.f, 400.f);
    Press(press, 0);
    // Were this finger adopted, the background would jump to (800, 300).
    Press({800.f, 300.f}, 1);  // a second finger on the area
    ExpectNear(background->screenRect().center(), press, "stays with the first finger");
    Move({800.f, 360.f}, 1);
    // Zero because the first finger has not moved yet; the second finger's 60 pixel move must not
    // count.
    EXPECT_EQ(joystick->input(), Vector2(0.f));
    Release({800.f, 360.f}, 1);
    EXPECT_TRUE(joystick->isPressed());
    Move(press + Vector2(0.f, 50.f), 0);
    ExpectNear(joystick->input(), {0.f, 0.5f}, "first finger still drives it");
    EXPECT_EQ(notes, std::vector<std::string>{"down"});
}

TEST_F(JoystickTest, ForwardedSyntheticPointerUpRecentres)
{
    // A controller forwarding events (as the match's joystick controller does) recentres the stick
    // with a pointer-up it makes itself.
    const Vector2 press(300.f, 400.f);
    Press(press);
    Move(press + Vector2(0.f, -70.f));
    // The test's finger is still down and the call names only the target object, yet the press
    // must end as with a real release.
    EventSystem::current().SendPointerUp(joystick->gameObject());
    EXPECT_EQ(joystick->input(), Vector2(0.f));
    EXPECT_FALSE(joystick->isPressed());
    EXPECT_EQ(notes, (std::vector<std::string>{"down", "up"}));
}

}  // namespace

TEST_F(JoystickTest, ANonInteractableGroupTakesNoPress)
{
    auto& group = area->gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Press({300.f, 400.f});
    Move({400.f, 400.f});
    EXPECT_TRUE(notes.empty());
    ExpectNear(joystick->input(), Vector2(0.f), "no input");
    // The refused touch is finished before the group is switched back on, so the next press is a
    // fresh one and logs the only "down".
    Release({400.f, 400.f});
    group.SetInteractable(true);
    Press({300.f, 400.f});
    EXPECT_EQ(notes, std::vector<std::string>{"down"});
}
