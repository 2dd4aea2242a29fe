#include "app/GameSession.h"

#include <cstdio>
#include <random>

#include "content/DataCatalogues.h"
#include "content/MainScene.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/UiRenderer.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"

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
    const std::filesystem::path dataDir =
        options.dataDir ? *options.dataDir : engine::PlayerPrefs::DefaultDataDirectory();
    // A game played on a store that cannot be written is lost at exit: refuse to start instead.
    std::string why;
    if (!engine::PlayerPrefs::Open(dataDir / "prefs.db", &why)) {
        startFailure_ = "cannot keep saves in the data folder '" + dataDir.string() + "': " + why +
                        " (choose another folder with --data-dir)";
        return;
    }
    prefsOpen_ = true;
    // Every write is already committed; going to the background retries any that failed and folds
    // the journal into the file, in case the system ends the paused application.
    pauseConnection_ = engine::Application::pauseChanged().Add([](bool paused) {
        if (paused) engine::PlayerPrefs::Save();
    });

    world_ = std::make_unique<engine::World>(std::move(clock), content::kMainSceneName);
    RunSettingsTavrin& settings = RunSettingsTavrin::Of(*world_);
    settings.developmentKeys = options.dev;
    settings.levelOverride = options.level;
    settings.seed = options.seed ? *options.seed : std::random_device{}();
    engine::Random::InitState(*settings.seed);
    // Nobody taps the advertisement's close button in a headless run: the viewer watches to the end.
    if (options.headless || options.automation) {
        engine::services::Services::Of(*world_).SetAds(std::make_unique<engine::services::LocalAdNetwork>(
            *world_, engine::services::LocalAdNetwork::Options{
                         .viewer = engine::services::LocalAdNetwork::Viewer::WatchesToEnd}));
    }
    world_->PopulateScene(world_->activeScene(), content::BuildMainScene);

    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (options.level && data && data->levelDatas) {
        const size_t count = data->levelDatas->Datas.size();
        if (static_cast<size_t>(*options.level) >= count) {
            startFailure_ = "--level " + std::to_string(*options.level + 1) + ": there " +
                            (count == 1 ? "is 1 level" : "are " + std::to_string(count) + " levels");
        }
    }
}

GameSession::~GameSession()
{
    engine::Application::pauseChanged().Remove(pauseConnection_);
    world_.reset();
    if (prefsOpen_) engine::PlayerPrefs::Close();
    engine::Log::SetSink(std::move(previousSink_));
}

std::string GameSession::DataFailure() const
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    return data ? data->LoadError() : std::string();
}

bool GameSession::IsSceneLive() const
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!data || !data->IsDataLoaded()) return false;
    // A level's map is a scene of its own beside the main one (and the one of objects kept across loads).
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
        if (scene && scene->name() != content::kMainSceneName && scene->name() != "DontDestroyOnLoad" &&
            !scene->rootObjects().empty())
            return true;
    }
    return false;
}

bool GameSession::IsHomeInView() const
{
    // An advertisement on screen pauses the application.
    if (!IsSceneLive() || engine::Application::isPaused()) return false;
    const auto* screens = DorskExtension::GUI::GUIController::Ins();
    if (!screens) return false;
    for (const auto& [name, gui] : screens->listGuis())
        if (name == GUINamesTavrin::Home && gui && gui->isOpenning) return true;
    return false;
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
