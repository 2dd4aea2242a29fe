#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/AutomationDriver.h"
#include "app/AutomationServer.h"
#include "app/GameSession.h"
#include "app/PausableClock.h"
#include "app/ProcessClock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {

// While paused the loop sleeps in the window system's event wait; the timeout only bounds how long a
// signal that posts no event would go unseen.
constexpr int kPausedWaitMs = 500;

}  // namespace

int RunWindow(const Options& options)
{
    engine::AudioSystem::SetPreferredBackend(engine::AudioSystem::Backend::Device);
    // Hidden until the session has started, so a run refused at start never flashes a window.
    std::string why;
    auto window = engine::SdlWindow::Create({.visible = false}, &why);
    if (!window) {
        std::fprintf(stderr, "tavrin: no window: %s; run with --headless\n", why.c_str());
        return 2;
    }
    auto clock = std::make_shared<PausableClock>();
    GameSession session(options, clock);
    if (!session.StartFailure().empty()) {
        std::fprintf(stderr, "tavrin: %s\n", session.StartFailure().c_str());
        return 2;
    }
    // The game's time stands still while the application is in the background (a pause asked for in
    // front, by an advertisement, keeps it running: its countdown is on that clock).
    const auto followBackground = [&clock] { clock->SetPaused(engine::Application::isInBackground()); };
    followBackground();
    window->AttachTo(session.world());
    window->Show();
    long long frames = 0;
    const int64_t budget = options.frames ? *options.frames : -1;
    double firstFrameAt = -1.0, sceneUpAt = -1.0;
    auto started = std::chrono::steady_clock::now();
    auto nextFrame = started;
    int status = 0;
    // One pass of the loop; false once the window is closed or the game cannot go on. The automation
    // driver runs its frames through it too, so they are the window's own frames.
    auto runFrame = [&]() -> bool {
        if (engine::Application::isInBackground()) {
            // No frame runs; the window is drawn again only when the window system asks.
            if (!window->WaitEvents(kPausedWaitMs)) return false;
            followBackground();
            if (window->TakeRedrawRequest() && engine::Application::isInBackground()) {
                session.world().Subsystem<engine::RenderSystem>().Render();
                window->Present();
            }
            nextFrame = std::chrono::steady_clock::now();
            return true;
        }
        if (!window->PumpEvents() || engine::Application::quitRequested()) return false;
        if (!window->failure().empty()) {
            std::fprintf(stderr, "tavrin: no window: %s; run with --headless\n", window->failure().c_str());
            status = 2;
            return false;
        }
        followBackground();
        if (engine::Application::isInBackground()) return true;
        window->TakeRedrawRequest();  // every frame draws anyway
        session.world().RunFrame();
        window->Present();
        ++frames;
        if (firstFrameAt < 0.0) firstFrameAt = SecondsSinceProcessStart();
        if (sceneUpAt < 0.0 && session.IsSceneLive()) sceneUpAt = SecondsSinceProcessStart();
        if (std::string failure = session.DataFailure(); !failure.empty()) {
            // The error itself is already in the log, once.
            std::fprintf(stderr, "tavrin: stopping, the game data did not load (the error above)\n");
            status = 1;
            return false;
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
        return true;
    };
    AutomationDriver driver(session, runFrame);
    std::unique_ptr<AutomationServer> server;
    if (options.automationPort) {
        server = std::make_unique<AutomationServer>();
        std::string error;
        if (!server->Listen(static_cast<uint16_t>(*options.automationPort), error)) {
            std::fprintf(stderr, "tavrin: no automation: %s\n", error.c_str());
            status = 2;
            server.reset();
        } else {
            std::fprintf(stderr, "tavrin: automation on 127.0.0.1:%u\n", server->port());
        }
    }
    while (status == 0 && !driver.quitRequested() && (budget < 0 || frames < budget)) {
        if (server) server->Poll(driver);
        if (driver.quitRequested() || !runFrame()) break;
    }
    window->Detach(session.world());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string summary = session.Summary(frames, wall);
    // What a player waited for, from the start of the process.
    char waited[64];
    if (firstFrameAt >= 0.0) {
        std::snprintf(waited, sizeof waited, ", first frame after %.3f s", firstFrameAt);
        summary += waited;
    }
    if (sceneUpAt >= 0.0) {
        std::snprintf(waited, sizeof waited, ", level up after %.3f s", sceneUpAt);
        summary += waited;
    }
    std::printf("%s\n", summary.c_str());
    return status;
}

}  // namespace app
