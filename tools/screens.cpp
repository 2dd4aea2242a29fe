// Renders the screens offscreen at 540 x 960 and 1080 x 1920 (and one wider window): the loading
// view, home, the shop with its live preview, the lucky spin and its result, the prize board, the
// settings, rating and quit pop-ups, the role choice, the reveal, the match screen during its start
// count and in play, the pause, win, lose and reward screens, each opened in the real game as a player
// would open it.
// Usage: tavrin-screens OUTPUT_FOLDER (scripts/screens runs it into docs/).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Combat/SkillCallerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RewardTypeTavrin.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/GUI/PrizeBoxTavrin.h"
#include "game/Scripts/GUI/PrizeGUITavrin.h"
#include "game/Scripts/GUI/ShopGUITavrin.h"
#include "game/Scripts/GUI/ShopItemTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

namespace {

using DorskExtension::GUI::GUIController;
using DorskExtension::GUI::GUIParams;

struct Size {
    int width, height;
    const char* suffix;
};

class Stage {
public:
    Stage(const std::filesystem::path& dataDir, int level)
    {
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir;
        options.seed = 7;
        options.level = level;
        clock_ = std::make_shared<engine::SteppedClock>();
        session_ = std::make_unique<app::GameSession>(options, clock_);
    }
    bool Ready() const { return session_->StartFailure().empty(); }
    engine::World& world() { return session_->world(); }
    void Step(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            clock_->Advance(1.0 / 60.0);
            world().RunFrame();
        }
    }
    bool StepUntil(const std::function<bool()>& done, double seconds)
    {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            if (done()) return true;
            Step(1.0 / 60.0);
        }
        return done();
    }
    static bool IsOpen(const std::string& name)
    {
        auto* screens = GUIController::Ins();
        if (!screens) return false;
        for (const auto& [guiName, gui] : screens->listGuis())
            if (guiName == name && gui && gui->isOpenning) return true;
        return false;
    }
    bool Shoot(const std::filesystem::path& folder, const std::string& name, const std::vector<Size>& sizes)
    {
        bool ok = true;
        for (const Size& size : sizes) {
            engine::Screen::SetSize(size.width, size.height);
            Step(2.0 / 60.0);  // the canvases lay out at the new size
            const std::filesystem::path path = folder / (name + size.suffix + ".png");
            if (engine::Screenshot::SavePNG(world(), path.string(), size.width, size.height)) {
                std::printf("%s\n", path.string().c_str());
            } else {
                ok = false;
            }
        }
        engine::Screen::SetSize(1080, 1920);
        Step(2.0 / 60.0);
        return ok;
    }

private:
    std::shared_ptr<engine::SteppedClock> clock_;
    std::unique_ptr<app::GameSession> session_;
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
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "tavrin-screens";
    std::filesystem::remove_all(dataDir, ec);
    engine::Screen::SetSize(1080, 1920);

    Stage stage(dataDir, 2);  // the first ordinary level: one ghost and three bots hiding
    if (!stage.Ready()) {
        std::fprintf(stderr, "tavrin-screens: the game did not start\n");
        return 1;
    }
    auto match = [] { return GamePlayControllerTavrin::Ins(); };
    const std::vector<Size> both{{540, 960, "-540x960"}, {1080, 1920, "-1080x1920"}};
    bool ok = true;
    // The loading bar halfway, before the welcome-back advertisement covers it (its first load is
    // held back for the picture).
    static_cast<engine::services::LocalAdNetwork&>(engine::services::Services::Of(stage.world()).ads())
        .ScriptLoad(engine::services::AdKind::AppOpen, {.seconds = 2.5});
    stage.Step(1.5);
    ok &= stage.Shoot(folder, "screen-loading", both);
    if (!stage.StepUntil(
            [&] { return Stage::IsOpen(GUINamesTavrin::Home) && match() && match()->CurrentMap(); }, 30.0)) {
        std::fprintf(stderr, "tavrin-screens: the home screen never came up\n");
        return 1;
    }
    stage.Step(8.0);  // the welcome-back advertisement of the start goes
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const std::vector<Size> three{
        {540, 960, "-540x960"}, {1080, 1920, "-1080x1920"}, {960, 1280, "-960x1280"}};
    const std::vector<Size> four{{540, 960, "-540x960"},
                                 {1080, 1920, "-1080x1920"},
                                 {960, 1280, "-960x1280"},
                                 {1280, 720, "-1280x720"}};
    GUIController& screens = *GUIController::Ins();
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    screens.HideGUI(GUINamesTavrin::Home);
    screens.ShowGUI(GUINamesTavrin::SelectTeam);
    stage.Step(3.0);
    ok &= stage.Shoot(folder, "screen-select-team", three);

    // The random role would draw; a hider with a weapon reads on the reveal.
    screens.HideGUI(GUINamesTavrin::SelectTeam);
    match()->StartPlayWithHiderRole(true);
    stage.Step(0.7);
    ok &= stage.Shoot(folder, "screen-show-role", both);

    stage.StepUntil([] { return Stage::IsOpen(GUINamesTavrin::GamePlay); }, 5.0);
    stage.Step(1.5);
    ok &= stage.Shoot(folder, "screen-hud-countdown", both);
    // Packs in hand again, as when the starting weapon's time is up, the skills ready.
    if (auto* hud = screens.GetGUI<GamePlayGUITavrin>(GUINamesTavrin::GamePlay)) {
        hud->getWeaponCaller->StopReload();
        hud->OnEndGetWeapon();
    }
    stage.Step(5.0);
    ok &= stage.Shoot(folder, "screen-hud", four);
    screens.ShowGUI(GUINamesTavrin::Pause);
    stage.Step(1.0);
    ok &= stage.Shoot(folder, "screen-pause", both);
    screens.HideGUI(GUINamesTavrin::Pause);

    match()->FinishGame(match()->GetCurTeam());
    stage.StepUntil([] { return Stage::IsOpen(GUINamesTavrin::Win); }, 8.0);
    stage.Step(2.8);
    ok &= stage.Shoot(folder, "screen-win", three);

    screens.HideGUI(GUINamesTavrin::Win);
    screens.ShowGUI(GUINamesTavrin::Reward,
                    GUIParams{RewardTypeTavrin::Skin, data ? data->GetRandomSkinLocked() : nullptr, true});
    stage.Step(0.8);
    ok &= stage.Shoot(folder, "screen-reward", both);
    screens.HideGUI(GUINamesTavrin::Reward);
    screens.HideGUI(GUINamesTavrin::Home);

    screens.ShowGUI(GUINamesTavrin::Lose, GUIParams{true});
    stage.Step(2.2);
    ok &= stage.Shoot(folder, "screen-lose-revive", both);
    stage.Step(5.0);
    ok &= stage.Shoot(folder, "screen-lose", both);

    // Home again over the reloaded level, and the screens it leads to.
    screens.HideGUI(GUINamesTavrin::Lose);
    match()->LoadLevel();
    stage.StepUntil([&] { return match()->CurrentMap() && !match()->IsPlaying(); }, 10.0);
    screens.ShowGUI(GUINamesTavrin::Home);
    // A player some matches in: coins for one upgrade, the other bought with an advertisement.
    if (data) {
        data->SetCoin(260);
        data->SetAttackSpeedLevel(2);
        data->SetKey(2);
    }
    stage.Step(0.5);
    ok &= stage.Shoot(folder, "screen-home", three);

    auto meta = [&](const std::string& name, const GUIParams& params, double settle, const char* picture) {
        screens.HideGUI(GUINamesTavrin::Home);
        screens.ShowGUI(name, params);
        stage.Step(settle);
        ok &= stage.Shoot(folder, picture, both);
    };
    meta(GUINamesTavrin::Shop, {}, 1.0, "screen-shop");
    // Trying on a skin for sale: the preview wears it and the buy and watch buttons show.
    if (auto* shop = screens.GetGUI<ShopGUITavrin>(GUINamesTavrin::Shop)) {
        for (const auto& cell : shop->shopItems) {
            if (cell && cell->CurrentData() && cell->CurrentData()->ID == "Ember" && cell->mainButton)
                cell->mainButton->onClick.Invoke();
        }
    }
    stage.Step(0.5);
    ok &= stage.Shoot(folder, "screen-shop-try", both);
    screens.HideGUI(GUINamesTavrin::Shop);
    meta(GUINamesTavrin::LuckySpin, GUIParams{GUINamesTavrin::Home}, 1.0, "screen-lucky-spin");
    screens.ShowGUI(GUINamesTavrin::SpinReward, GUIParams{RewardTypeTavrin::Coin, std::int32_t{500}, false});
    stage.Step(0.8);
    ok &= stage.Shoot(folder, "screen-spin-reward", both);
    screens.HideGUI(GUINamesTavrin::SpinReward);
    screens.HideGUI(GUINamesTavrin::LuckySpin);
    // Three keys home: the board over home, three boxes opened and the flash over.
    if (data) data->SetKey(3);
    screens.ShowGUI(GUINamesTavrin::Home);
    stage.Step(0.8);
    if (auto* board = screens.GetGUI<PrizeGUITavrin>(GUINamesTavrin::Prize)) {
        for (int n : {0, 4, 8}) {
            PrizeBoxTavrin* box = board->boxs[static_cast<size_t>(n)].Get();
            if (box && box->OnClickBox) box->OnClickBox(*box);
        }
    }
    stage.Step(2.0);
    ok &= stage.Shoot(folder, "screen-prize", both);
    screens.HideGUI(GUINamesTavrin::Prize);
    meta(GUINamesTavrin::Setting, {}, 1.0, "screen-settings");
    screens.HideGUI(GUINamesTavrin::Setting);
    meta(GUINamesTavrin::Rate, {}, 1.0, "screen-rate");
    screens.HideGUI(GUINamesTavrin::Rate);
    screens.ShowGUI(GUINamesTavrin::Home);
    stage.Step(0.6);
    screens.ShowGUI(GUINamesTavrin::Quit);
    stage.Step(0.8);
    ok &= stage.Shoot(folder, "screen-quit", both);
    screens.HideGUI(GUINamesTavrin::Quit);

    return ok ? 0 : 1;
}
