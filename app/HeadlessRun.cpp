/*
 * Drives a game session frame by frame with no window and no waiting between frames. Game time
 * comes from a stepped clock that the loop moves itself, while a separate steady clock measures
 * the real time for the summary. Each pass checks the stop conditions, advances the clock, runs
 * one world frame and then looks for a data failure. The screenshot and the summary follow once
 * the loop has ended.
 */
#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>

#include "app/GameSession.h"
#include "app/InterruptFlag.h"
#include "engine/core/Application.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"

namespace app {

int RunHeadless(const Options& options)
{
    auto clock = std::make_shared<engine::SteppedClock>();
    GameSession session(options, clock);
    if (!session.StartFailure().empty()) {
        std::fprintf(stderr, "tavrin: %s\n", session.StartFailure().c_str());
        return 2;
    }
    // Installed only once the session has started, because nothing polls the flag before the loop
    // below.
    InterruptFlag::Install();
    long long frames = 0;
    bool failed = false;
    auto started = std::chrono::steady_clock::now();
    // A screenshot with no frame budget waits for what a player sees once the start is over (home over
    // the level, the start's advertisement gone), then lets it settle (the screen's slide-in).
    const bool waitForScene = options.screenshot && !options.frames;
    long long liveAt = -1;
    // A value of -1 means no limit. A budget of 0 runs no frame but still reaches the screenshot
    // and the summary.
    const int64_t budget = options.frames ? *options.frames : -1;
    constexpr double kFrame = 1.0 / 60.0;
    while ((budget < 0 || frames < budget) && !InterruptFlag::IsRaised() &&
           !engine::Application::quitRequested()) {
        if (waitForScene) {
            if (liveAt < 0 && session.IsHomeInView()) liveAt = frames;
            // Settling is counted from the first frame that showed the home screen: if that was
            // 200, the loop ends at 275.
            if (liveAt >= 0 && frames - liveAt >= kScreenshotSettleFrames) break;
            if (liveAt < 0 && frames >= kScreenshotWaitFrames) {
                std::fprintf(stderr, "tavrin: no screenshot, the home screen was not up after %d frames\n",
                             kScreenshotWaitFrames);
                failed = true;
                break;
            }
        }
        clock->Advance(kFrame);
        session.world().RunFrame();
        ++frames;
        if (std::string failure = session.DataFailure(); !failure.empty()) {
            // The error itself is already in the log, once.
            std::fprintf(stderr, "tavrin: stopping, the game data did not load (the error above)\n");
            failed = true;
            break;
        }
    }
    if (options.screenshot && !failed) {
        engine::Screen::SetSize(kScreenshotWidth, kScreenshotHeight);
        if (!engine::Screenshot::SavePNG(session.world(), options.screenshot->string(), kScreenshotWidth,
                                         kScreenshotHeight)) {
            std::fprintf(stderr, "tavrin: could not write the screenshot %s\n", options.screenshot->c_str());
            failed = true;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s\n", session.Summary(frames, wall).c_str());
    return session.errors() == 0 && !failed ? 0 : 1;
}

}  // namespace app
