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
// seeded random source, the preference store in the data folder, and the world with the main scene
// and the run's settings (RunSettingsTavrin).
class GameSession {
public:
    GameSession(const Options& options, std::shared_ptr<engine::Clock> clock);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Why the run cannot start, in one line: the data folder cannot keep saves (so progress would be
    // lost), or the options ask for what the game data does not have (a level past the last). Empty
    // when it can; the world exists only then. Drivers print it and exit 2.
    const std::string& StartFailure() const { return startFailure_; }

    engine::World& world() { return *world_; }
    int errors() const { return errors_; }
    // Why the game data did not load; empty while it is fine. Without its catalogues the game would
    // sit on the loading screen for ever, so every driver stops on this.
    std::string DataFailure() const;
    // The game data is loaded and a level's scene is up: what a player would see, not the loading sky.
    bool IsSceneLive() const;
    // The start is over: the home screen is open over the live scene and no advertisement covers it.
    bool IsHomeInView() const;
    // One line for the end of a run.
    std::string Summary(long long frames, double wallSeconds) const;

private:
    int errors_ = 0;
    uint64_t pauseConnection_ = 0;
    bool prefsOpen_ = false;
    std::string startFailure_;
    engine::Log::Sink previousSink_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace app
