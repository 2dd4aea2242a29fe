#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

// Everything a run of the game needs, whatever drives its frames: the log (errors counted), the
// seeded random source, the preference store in the data folder, and the world with the main scene.
class GameSession {
public:
    GameSession(const Options& options, std::shared_ptr<engine::Clock> clock);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::World& world() { return *world_; }
    int errors() const { return errors_; }
    // Why the game data did not load; empty while it is fine. Without its catalogues the game would
    // sit on the loading screen for ever, so every driver stops on this.
    std::string DataFailure() const;
    // One line for the end of a run.
    std::string Summary(long long frames, double wallSeconds) const;

private:
    int errors_ = 0;
    uint64_t pauseConnection_ = 0;
    engine::Log::Sink previousSink_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace app
