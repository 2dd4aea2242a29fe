// Renders the gallery of docs/ offscreen: staged scenes of the game's levels, characters and HUD.
// Usage: tavrin-gallery OUTPUT_FOLDER (scripts/gallery runs it into docs/).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/Showcase.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Screen.h"

namespace {

// Stages each entry of a fixed table in a world of its own and saves it as a PNG. A Shot pairs the
// picture's file name with a function that fills the world, may advance the clock, and returns
// false when the scene can't be staged. The random state and the screen size are global, so main
// sets both again for each shot.
struct Shot {
    const char* file;
    std::function<bool(engine::World&, engine::SteppedClock&, std::string*)> stage;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // With ec passed, a failure doesn't throw, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, ec);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);

    using content::Showcase;
    const auto match = [](Showcase::MatchShot shot) {
        // Holds its own copy of shot, because the parameter is gone by the time the loop in main
        // calls this function.
        return [shot](engine::World& world, engine::SteppedClock& clock, std::string* error) {
            return Showcase::Match(world, clock, shot, error);
        };
    };
    const Shot shots[] = {
        {"gallery-hider.png", match({.level = "Map_Mall", .hud = false})},
        {"gallery-seeker-scan.png",
         match({.level = "Map_School", .seeker = true, .scan = true, .hud = false})},
        {"gallery-house.png", match({.level = "Map_House", .hud = false})},
        {"gallery-death.png", match({.level = "Map_Hospital",
                                     .seeker = true,
                                     .hud = false,
                                     .effect = "Effects/Death",
                                     .effectSeconds = 0.3f})},
        {"gallery-box-break.png",
         match({.level = "Map_Yard", .hud = false, .effect = "Effects/BoxBreak", .effectSeconds = 0.15f})},
        {"gallery-characters.png",
         [](engine::World& world, engine::SteppedClock& clock, std::string*) {
             Showcase::Lineup(world);
             Showcase::Step(world, clock, 0.5f);
             // Reports no failure of its own, so this shot can fail only while saving.
             return true;
         }},
        {"gallery-poses.png",
         [](engine::World& world, engine::SteppedClock& clock, std::string*) {
             Showcase::Poses(world);
             Showcase::Step(world, clock, 0.2f);
             return true;
         }},
    };
    int failed = 0;
    for (const Shot& shot : shots) {
        // The same particles on every run, so a picture changes only when the look does.
        engine::Random::InitState(7);
        auto clock = std::make_shared<engine::SteppedClock>();
        // World and stage function get the same clock, so stepping it in a stage moves this
        // world's time.
        engine::World world(clock);
        engine::Screen::SetSize(1080, 1920);
        std::string error;
        const std::filesystem::path path = folder / shot.file;
        // A scene that failed to stage is never saved; an empty error prints as "not saved".
        if (!shot.stage(world, *clock, &error) || !engine::Screenshot::SavePNG(world, path.string())) {
            std::fprintf(stderr, "%s: %s\n", shot.file, error.empty() ? "not saved" : error.c_str());
            ++failed;
            continue;
        }
        std::printf("%s\n", path.string().c_str());
    }
    // If two of the seven shots fail, five paths are printed and the exit code is 1; 2 is kept for
    // wrong usage.
    return failed == 0 ? 0 : 1;
}
