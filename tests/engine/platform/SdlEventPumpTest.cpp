/*
 * Pushes hand-made SDL events, lets the pump drain them and checks what Input and Application
 * report in the following frame. A test queues events with the static helpers, then calls Frame,
 * which pumps first and steps the headless world second, so the assertions see that frame's state.
 * Input, Screen, Application and SDL's queue are global, so SetUp and TearDown bring them back to
 * a known state around each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/ui/Screen.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Events go through SDL's real queue (SDL_PushEvent, then the pump's SDL_PollEvent).
class SdlEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL counts subsystem initialisations, so this one is paired with the quit in TearDown.
        // The flush discards events queued earlier, which the first Pump would otherwise deliver.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The expected touch and mouse positions below are computed from this size.
        Screen::SetSize(540, 960);
        Input::Reset();
        Application::SetInBackground(false);
    }
    void TearDown() override
    {
        Application::SetInBackground(false);
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // SDL copies the event into its queue, so passing the address of the parameter is fine. A
    // result of 1 means queued; 0 means an event filter dropped it. A failed ASSERT here leaves
    // Push only, not the calling test.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Fills in the scancode but no key symbol, so the tests depend on keys being recognised by
    // physical position.
    static void Key(SDL_Scancode code, bool down, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of the SDL_Event union, so the
        // coordinates have to go into the one matching the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top-left corner, not
    // as pixels.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void WindowEvent(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    void Frame()
    {
        pump.Pump();
        headless.Step();
    }

    tavrin::test::HeadlessWorld headless;
    SdlEventPump pump;
};

}  // namespace

TEST_F(SdlEventPumpTest, LeftMouseButtonIsFingerZeroAndTheMousePointer)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Pixels from the bottom-left: SDL's row 60 from the top of 960 rows.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100.f, 899.f));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100.f, 899.f));

    Mouse(SDL_MOUSEMOTION, 130, 60);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30.f, 0.f));

    Mouse(SDL_MOUSEBUTTONUP, 130, 60);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch is reported for one frame; it takes this second, eventless frame to remove
    // it.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // The right button and a plain move are mouse only, never a finger.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEMOTION, 20, 20);
    Frame();
    // SDL numbers the right button 3, while Input uses index 1 for it.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEventPumpTest, RealTouchesAreFingersFromOneAndSynthesisedMouseEventsAreIgnored)
{
    Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 7002, 0.1f, 0.9f);
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it derives from touches with this id. If the pump accepted this one,
    // the same press would count twice, adding finger 0 as a third touch.
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    Push(fake);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Fractions scale by the full size: 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720, without the
    // one-pixel offset of the mouse path.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270.f, 720.f));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_FALSE(Input::GetMouseButton(0));

    Finger(SDL_FINGERUP, 7001, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 7002, 0.1f, 0.9f);
    Frame();
    // The first frame shows both touches as ended and the second clears them. Numbering restarts
    // only after that, so SDL's id 7003 maps to finger 1.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "a new gesture starts again from finger 1";
}

TEST_F(SdlEventPumpTest, KeysDriveInputAndTheAxes)
{
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_RIGHT, true);
    // The repeat is drained in the same Pump as the press; the next frame, with no events, must
    // see W as held but not newly pressed.
    Key(SDL_SCANCODE_W, true, /*repeat=*/true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "a key repeat is not a new press";

    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_1, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha1));
}

TEST_F(SdlEventPumpTest, ControllerStickBecomesTheAxesWithADeadZone)
{
    auto axis = [](Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = value;
        Push(e);
    };
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.f, 1e-4f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // SDL's stick Y axis is negative when pushed up, so the sign has to be flipped to give +1. X
    // needed its own event to return to zero.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.f, 1e-4f);
    // 3000 of 32767 is about 0.09 of full travel, which lies within the dead zone and must read as
    // exactly 0.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -3000);  // resting drift
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(SdlEventPumpTest, FocusLossAndMinimisePauseAndComingBackResumes)
{
    std::vector<bool> changes;
    // The callback holds a reference to the local vector while the signal outlives the test, hence
    // the Remove further down.
    auto connection = Application::pauseChanged().Add([&](bool paused) { changes.push_back(paused); });
    Key(SDL_SCANCODE_A, true);
    Frame();
    ASSERT_TRUE(Input::GetKey(KeyCode::A));

    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "a key held when focus went is forgotten";

    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Focus and minimising count separately: regaining focus alone is not enough, and RESTORED
    // then resumes because focus is already back.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised: stays paused
    Frame();
    EXPECT_TRUE(Application::isPaused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_FALSE(Application::isPaused());
    // Listeners hear changes of state, not window events: four events give one pause and one
    // resume.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    Application::pauseChanged().Remove(connection);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    // The quit event only raises a flag for the caller to poll; the frame itself still runs to its
    // end.
    EXPECT_TRUE(pump.quitRequested());
}
