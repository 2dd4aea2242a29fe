#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "TavrinProcess.h"
#include "support/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavrin::test::TavrinLaunch;
using tavrin::test::TavrinProcess;

bool OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A virtual X display of its own, so the test can move the keyboard focus as a window manager would.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        for (int number = 140 + getpid() % 40; number < 200 && pid_ < 0; ++number) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            display_ = ":" + std::to_string(number);
            pid_ = fork();
            if (pid_ == 0) {
                freopen("/dev/null", "w", stdout);
                freopen("/dev/null", "w", stderr);
                execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "800x1100x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
            for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(100ms);
            if (!fs::exists(socket)) Stop();
        }
    }
    ~VirtualDisplay() { Stop(); }

    bool running() const { return pid_ > 0; }
    const std::string& name() const { return display_; }

    // Runs an X command line on this display and returns the first line it printed.
    std::string Run(const std::string& command) const
    {
        FILE* pipe = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
        if (!pipe) return "";
        char line[256] = {};
        std::string first = std::fgets(line, sizeof line, pipe) ? line : "";
        pclose(pipe);
        while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
        return first;
    }

private:
    void Stop()
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string display_;
    pid_t pid_ = -1;
};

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
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/bootstrap)";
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
