#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "TavrinProcess.h"
#include "support/HeadlessWorld.h"
#include "support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;
using tavrin::test::TavrinLaunch;
using tavrin::test::TavrinProcess;
using tavrin::test::VirtualDisplay;

double Field(const std::string& summary, const std::string& after)
{
    const size_t at = summary.find(after);
    if (at == std::string::npos) return -1.0;
    const size_t start = summary.rfind(", ", at);
    return std::atof(summary.c_str() + (start == std::string::npos ? 0 : start + 2));
}

}  // namespace

// In the background (focus lost, minimised) the game stands still: no frame runs, game time does not
// move, and the process sleeps; with the focus back it goes on.
TEST(WindowPauseTest, WithoutTheFocusTheGameStandsStillAndTheProcessSleeps)
{
    if (!VirtualDisplay::OnPath("Xvfb") || !VirtualDisplay::OnPath("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/bootstrap)";
    VirtualDisplay display;
    ASSERT_TRUE(display.running());
    tavrin::test::TempDir dir;
    TavrinLaunch launch;
    launch.arguments = {"--data-dir", (dir.path() / "data").string()};
    launch.environment = {
        {"DISPLAY", display.name()}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    launch.timeLimitSeconds = 120;
    TavrinProcess game(launch);

    std::string window;
    for (int i = 0; i < 300 && window.empty(); ++i) {
        window = display.Run("xdotool search --onlyvisible --name '^Tavrin$'");
        if (window.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window.empty()) << game.Finish().output;
    display.Run("xdotool windowfocus " + window);
    std::this_thread::sleep_for(2s);

    // The focus goes to the desktop (the root window), as a click elsewhere does.
    display.Run("xdotool windowfocus " + display.Run("xdotool search --maxdepth 0 ''"));
    std::this_thread::sleep_for(1s);
    const double pausedFrom = game.CpuSeconds();
    std::this_thread::sleep_for(3s);
    const double pausedCpu = game.CpuSeconds() - pausedFrom;
    EXPECT_LT(pausedCpu, 0.15) << "processor seconds used in 3 s without the focus";

    display.Run("xdotool windowfocus " + window);
    const double backFrom = game.CpuSeconds();
    bool running = false;
    for (int i = 0; i < 50 && !running; ++i) {
        std::this_thread::sleep_for(100ms);
        running = game.CpuSeconds() - backFrom > 0.1;
    }
    EXPECT_TRUE(running) << "the game runs again with the focus back";

    game.Interrupt();
    const tavrin::test::TavrinRun run = game.Finish();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The sound library's own complaints (a dozen lines without a sound card) stay out of the way.
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    const double gameTime = Field(run.output, " s of game time");
    const double wallTime = Field(run.output, " s of wall time");
    ASSERT_GT(gameTime, 0.0) << run.output;
    // Four seconds went by without the focus.
    EXPECT_LT(gameTime, wallTime - 3.5) << run.output;
}
