#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>

#include "app/GameSession.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"

namespace app {

int RunHeadless(const Options& options)
{
    auto clock = std::make_shared<engine::SteppedClock>();
    GameSession session(options, clock);
    long long frames = 0;
    bool failed = false;
    auto started = std::chrono::steady_clock::now();
    // A screenshot with no frame budget shows the first frame.
    const int64_t budget = options.frames ? *options.frames : (options.screenshot ? 1 : -1);
    constexpr double kFrame = 1.0 / 60.0;
    while (budget < 0 || frames < budget) {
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
