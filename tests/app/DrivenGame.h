#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/AutomationDriver.h"
#include "app/GameSession.h"
#include "engine/core/Input.h"
#include "engine/ui/Screen.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

// The real game session, headless in a fresh data folder, stepped at 60 frames per second by an
// automation driver; input and screen state are reset around it.
class DrivenGame {
public:
    explicit DrivenGame(std::optional<uint64_t> seed = {}, std::optional<int> level = {})
    {
        engine::Screen::Reset();
        engine::Input::Reset();
        options.dataDir = data.path();
        options.seed = seed;
        options.level = level;
        options.headless = true;
        session = std::make_unique<app::GameSession>(options, clock);
        driver = std::make_unique<app::AutomationDriver>(*session, [this] {
            clock->Advance(1.0 / 60.0);
            session->world().RunFrame();
            return true;
        });
    }
    ~DrivenGame()
    {
        driver.reset();
        session.reset();
        engine::Input::Reset();
        engine::Screen::Reset();
    }
    DrivenGame(const DrivenGame&) = delete;
    DrivenGame& operator=(const DrivenGame&) = delete;

    TempDir data;
    LogCapture log;
    app::Options options;
    std::shared_ptr<engine::SteppedClock> clock = std::make_shared<engine::SteppedClock>();
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::AutomationDriver> driver;
};

}  // namespace tavrin::test
