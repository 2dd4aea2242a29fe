#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"

using engine::Application;

namespace {

// A pause asked for in front (a full-screen advertisement) and the background (focus lost) add up:
// the application is paused while either holds, and the signal tells each change of that once.
TEST(ApplicationPauseTest, APauseInFrontAndTheBackgroundAddUpAndEachChangeIsToldOnce)
{
    std::vector<bool> told;
    const auto connection = Application::pauseChanged().Add([&](bool paused) { told.push_back(paused); });

    Application::SetPaused(true);  // an advertisement opens
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Application::isInBackground());
    Application::SetInBackground(true);  // the player looks elsewhere meanwhile
    Application::SetInBackground(false);  // and comes back: the advertisement still holds the pause
    EXPECT_TRUE(Application::isPaused());
    Application::SetPaused(false);  // it closes
    EXPECT_FALSE(Application::isPaused());
    Application::SetInBackground(true);
    EXPECT_TRUE(Application::isInBackground());
    Application::SetInBackground(true);  // no change, nothing told
    Application::SetInBackground(false);

    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
    Application::pauseChanged().Remove(connection);
}

}  // namespace
