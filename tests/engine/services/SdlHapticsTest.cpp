/*
 * Checks that SdlHaptics sends rumble to opened game controllers and does nothing when there are
 * none. SDL's virtual joystick takes the place of hardware, and its rumble callback writes the
 * motor strengths to a log that the test compares.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/SdlHaptics.h"

namespace {

using engine::services::HapticType;
using engine::services::SdlHaptics;

struct RumbleLog {
    std::vector<std::pair<Uint16, Uint16>> calls;
};

// SDL passes back the userdata pointer from the device description. Returning 0 reports success.
int RecordRumble(void* user, Uint16 low, Uint16 high)
{
    static_cast<RumbleLog*>(user)->calls.emplace_back(low, high);
    return 0;
}

TEST(SdlHaptics, NothingHappensWithoutControllerSupport)
{
    // SDL's subsystems are shared by the whole process, so this holds only if other tests shut the
    // controller subsystem down again, as the next one does.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    SdlHaptics haptics;
    haptics.Play(HapticType::SoftImpact);
    EXPECT_EQ(haptics.lastReached(), 0);
}

// A virtual controller stands in for a real one: the rumble reaches it through SDL's own path.
TEST(SdlHaptics, RumblesEveryOpenController)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // The device keeps a pointer to this log, so the log has to live until the device is detached.
    RumbleLog log;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = &log;
    desc.Rumble = RecordRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();

    SdlHaptics haptics;
    haptics.Play(HapticType::SoftImpact);
    EXPECT_EQ(haptics.lastReached(), 0) << "a controller nobody opened is left alone";

    SDL_GameController* controller = SDL_GameControllerOpen(index);
    ASSERT_NE(controller, nullptr) << SDL_GetError();
    haptics.Play(HapticType::SoftImpact);
    haptics.Play(HapticType::HeavyImpact);
    // Counts the controllers reached by the latest Play alone, so it is 1 after two plays, while
    // the log holds both calls.
    EXPECT_EQ(haptics.lastReached(), 1);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_GT(log.calls[1].first, log.calls[0].first) << "a heavy impact rumbles harder than a soft one";

    // Undone in reverse order: the controller is closed before its device is detached, and the
    // subsystem goes last.
    SDL_GameControllerClose(controller);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
