#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "content/MainScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

namespace app {

int RunHeadless(const Options& options)
{
    int errors = 0;
    engine::Log::Sink previous = engine::Log::SetSink(nullptr);
    engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) ++errors;
        std::fprintf(stderr, "[%s] %.*s\n", engine::ToString(level).data(), static_cast<int>(text.size()), text.data());
    });

    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());
    std::filesystem::path dataDir = options.dataDir ? *options.dataDir : engine::PlayerPrefs::DefaultDataDirectory();
    engine::PlayerPrefs::Open(dataDir / "prefs.db");

    auto clock = std::make_shared<engine::SteppedClock>();
    int64_t frames = 0;
    bool dataFailed = false;
    auto started = std::chrono::steady_clock::now();
    {
        engine::World world(clock, content::kMainSceneName);
        world.PopulateScene(world.activeScene(), content::BuildMainScene);
        constexpr double kFrame = 1.0 / 60.0;
        while (!options.frames || frames < *options.frames) {
            clock->Advance(kFrame);
            world.RunFrame();
            ++frames;
            // Without its catalogues the game would sit on the loading screen for ever: stop instead.
            const DataManagerTavrin* data = DataManagerTavrin::Ins();
            if (data != nullptr && !data->LoadError().empty()) {
                std::fprintf(stderr, "tavrin: stopping, the game data did not load: %s\n",
                             data->LoadError().c_str());
                dataFailed = true;
                break;
            }
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("tavrin: %lld frames, %.2f s of game time, %.3f s of wall time, %zu objects, %d errors\n",
                    static_cast<long long>(frames), world.time().time, wall, world.objectCount(), errors);
    }
    engine::PlayerPrefs::Close();
    engine::Log::SetSink(std::move(previous));
    return errors == 0 && !dataFailed ? 0 : 1;
}

}  // namespace app
