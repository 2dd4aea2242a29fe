#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/GameSession.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/platform/SdlWindow.h"

namespace app {

int RunWindow(const Options& options)
{
    engine::AudioSystem::SetPreferredBackend(engine::AudioSystem::Backend::Device);
    auto window = engine::SdlWindow::Create({});
    if (!window) {
        std::fprintf(stderr, "tavrin: no window could be opened (no display?); run with --headless\n");
        return 2;
    }
    GameSession session(options, std::make_shared<engine::SystemClock>());
    window->AttachTo(session.world());
    long long frames = 0;
    auto started = std::chrono::steady_clock::now();
    auto nextFrame = started;
    int status = 0;
    while (window->PumpEvents()) {
        session.world().RunFrame();
        window->Present();
        ++frames;
        if (std::string failure = session.DataFailure(); !failure.empty()) {
            // The error itself is already in the log, once.
            std::fprintf(stderr, "tavrin: stopping, the game data did not load (the error above)\n");
            status = 1;
            break;
        }
        // Vsync usually paces the loop; the target frame rate (60 when none is set) caps it when the
        // display does not.
        {
            const int target = engine::Time::targetFrameRate();
            const int fps = target > 0 ? target : 60;
            nextFrame += std::chrono::microseconds(1'000'000 / fps);
            auto now = std::chrono::steady_clock::now();
            if (nextFrame > now) {
                std::this_thread::sleep_until(nextFrame);
            } else {
                nextFrame = now;
            }
        }
    }
    window->Detach(session.world());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s\n", session.Summary(frames, wall).c_str());
    return status;
}

}  // namespace app
