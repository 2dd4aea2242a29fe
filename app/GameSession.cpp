#include "app/GameSession.h"

#include <cstdio>
#include <random>

#include "content/DataCatalogues.h"
#include "content/MainScene.h"
#include "content/Playground.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/UiRenderer.h"
#include "game/Scripts/Combat/RangedAttackerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

namespace app {

GameSession::GameSession(const Options& options, std::shared_ptr<engine::Clock> clock)
{
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) ++errors_;
        std::fprintf(stderr, "[%s] %.*s\n", engine::ToString(level).data(), static_cast<int>(text.size()),
                     text.data());
    });
    if (auto fonts = content::InstalledFontDirectory(content::ContentDirectory()))
        engine::UiRenderer::SetFontDirectory(*fonts);
    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());
    std::filesystem::path dataDir =
        options.dataDir ? *options.dataDir : engine::PlayerPrefs::DefaultDataDirectory();
    engine::PlayerPrefs::Open(dataDir / "prefs.db");
    RangedAttackerTavrin::SetDevelopmentKeys(options.dev);
    content::Playground::SetLevelOverride(options.level ? *options.level : -1);
    // Every write is already committed; going to the background retries any that failed and folds
    // the journal into the file, in case the system ends the paused application.
    pauseConnection_ = engine::Application::pauseChanged().Add([](bool paused) {
        if (paused) engine::PlayerPrefs::Save();
    });
    world_ = std::make_unique<engine::World>(std::move(clock), content::kMainSceneName);
    world_->PopulateScene(world_->activeScene(), content::BuildMainScene);
}

GameSession::~GameSession()
{
    engine::Application::pauseChanged().Remove(pauseConnection_);
    world_.reset();
    engine::PlayerPrefs::Close();
    engine::Log::SetSink(std::move(previousSink_));
}

std::string GameSession::DataFailure() const
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    return data ? data->LoadError() : std::string();
}

std::string GameSession::Summary(long long frames, double wallSeconds) const
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "tavrin: %lld frames, %.2f s of game time, %.3f s of wall time, %zu objects, %d errors",
                  frames, world_->time().time, wallSeconds, world_->objectCount(), errors_);
    return line;
}

}  // namespace app
