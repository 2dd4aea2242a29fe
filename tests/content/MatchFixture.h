#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/DataCatalogues.h"
#include "content/MainScene.h"
#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "support/ScopedEnv.h"
#include "support/UiFixture.h"

namespace tavrin::test {

// One level record of a test catalogue.
struct TestLevel {
    std::string scene = "Map_House";
    bool tutorial = false;
    const char* team = "Seeker";
    int seekers = 0;
    int hiders = 0;
    int timeSeeker = 10;
    int timeHider = 10;

    std::string Json() const
    {
        return "{\"SceneName\": \"" + scene + "\", \"IsTutorial\": " + (tutorial ? "true" : "false") +
               ", \"PlayerTeam\": \"" + team + "\", \"NumOfSeeker\": " + std::to_string(seekers) +
               ", \"NumOfHider\": " + std::to_string(hiders) +
               ", \"TimePlayWithSeeker\": " + std::to_string(timeSeeker) +
               ", \"TimePlayWithHider\": " + std::to_string(timeHider) +
               ", \"SeekerAttackAngle\": 60.0, \"SeekerRange\": 6.0, \"HiderRange\": 8.0}";
    }
};

// The game's main scene in a headless world on a copy of the shipped content whose level catalogue
// the test writes, played through the real input: the home screen's buttons, the joystick area and
// the aiming area through the event system, and the keys. The 1080 x 1920 screen matches the
// canvases' reference, so screen pixels are canvas units.
class MatchFixture : public UiFixture {
protected:
    static constexpr engine::Vector2 kStick{270.f, 420.f};  // inside the joystick area, lower left
    static constexpr float kStickRadius = 150.f;
    static constexpr engine::Vector2 kAim{810.f, 1350.f};  // the aiming area, clear of any button
    static constexpr int kStickFinger = 0;
    static constexpr int kAimFinger = 1;

    ~MatchFixture() override
    {
        engine::Input::Reset();
        env_.reset();
        content::RegisterDataCatalogues();  // later tests see the shipped content again
    }

    // Writes the catalogue, starts at levelIndex and steps until the home screen is up on a built match.
    void Boot(std::initializer_list<TestLevel> levels, int levelIndex = 0)
    {
        namespace fs = std::filesystem;
        const fs::path root = headless.dataDir() / "content";
        fs::copy(content::ContentDirectory(), root, fs::copy_options::recursive);
        std::string datas;
        for (const TestLevel& level : levels) datas += (datas.empty() ? "" : ", ") + level.Json();
        std::ofstream(root / "levels" / "ListLevelData.json") << "{\"Datas\": [" << datas << "]}";
        env_ = std::make_unique<ScopedEnv>("TAVRIN_CONTENT_DIR", root.c_str());
        // Advertisements load in half a second and are watched to their end (5 s).
        engine::services::LocalAdNetwork::Options ads;
        ads.viewer = engine::services::LocalAdNetwork::Viewer::WatchesToEnd;
        auto network = std::make_unique<engine::services::LocalAdNetwork>(world(), ads);
        network->events(engine::services::AdKind::Interstitial)
            .displayed.Add([this](const std::string&, const engine::services::AdInfo&) { ++interstitials; });
        network->events(engine::services::AdKind::AppOpen)
            .hidden.Add([this](const std::string&, const engine::services::AdInfo&) { ++appOpensClosed_; });
        engine::services::Services::Of(world()).SetAds(std::move(network));
        engine::PlayerPrefs::SetInt("CURRENT_LEVEL", levelIndex);
        world().PopulateScene(world().activeScene(), content::BuildMainScene);
        ASSERT_TRUE(
            headless.StepUntil([&] { return IsOpen("HomeGUI") && match() && match()->CurrentMap(); }, 900))
            << "the home screen never came up on a built match";
        // The app-open advertisement of the first start covers the screen until it is watched.
        ASSERT_TRUE(headless.StepUntil([&] { return appOpensClosed_ > 0; }, 60 * 8)) << "the app-open ad never closed";
        headless.Step();
    }

    GamePlayControllerTavrin* match() const { return GamePlayControllerTavrin::Ins(); }
    PlayerTavrin& player() const { return *match()->CurrentPlayer(); }
    GameCharactersControllerTavrin& roster() const { return *match()->CharactersController(); }

    bool IsOpen(const std::string& screen) const
    {
        auto* screens = DorskExtension::GUI::GUIController::Ins();
        if (!screens) return false;
        for (const auto& [name, gui] : screens->listGuis())
            if (name == screen && gui && gui->isOpenning) return true;
        return false;
    }

    // A tap on an element of a screen, at the centre of its rectangle.
    void TapOn(const std::string& path)
    {
        engine::GameObject* element = headless.Find("GUIController/" + path);
        ASSERT_NE(element, nullptr) << path;
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(&element->transform());
        ASSERT_NE(rect, nullptr) << path;
        const engine::ui::Rect r = rect->screenRect();
        Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, kAimFinger);
    }

    // From the home screen into play as a role: the seeker as chosen on the role choice, a hider with
    // packs as the free random role gives one (a hider chosen there starts with a weapon).
    void ChooseRole(Team team)
    {
        // Home takes no tap in its first moments (the twin of the tap that closed the screen before).
        headless.StepSeconds(0.4);
        TapOn("HomeGUI/PlayButton");
        ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("SelectTeamGUI"); }, 120)) << "no role choice";
        headless.StepSeconds(0.5);
        if (team == Team::Seeker) {
            TapOn("SelectTeamGUI/Roles/GhostButton");
            return;
        }
        DorskExtension::GUI::GUIController::Ins()->HideGUI("SelectTeamGUI");
        match()->StartPlayWithHiderRole(false);
    }
    void StartAs(Team team)
    {
        ChooseRole(team);
        WaitForPlay();
    }
    // The role reveal closes by itself; play begins with it.
    void WaitForPlay()
    {
        ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("GamePlayGUI"); }, 600)) << "play never began";
    }

    // The stick pushed (each axis -1..1) and held, or released with a zero push.
    void Stick(engine::Vector2 push)
    {
        if (push == engine::Vector2(0.f)) {
            if (stickHeld_) Release(kStick + stickPush_ * kStickRadius, kStickFinger);
            stickHeld_ = false;
            return;
        }
        if (!stickHeld_) Press(kStick, kStickFinger);
        stickHeld_ = true;
        stickPush_ = push;
        Move(kStick + push * kStickRadius, kStickFinger);
    }

    // A finger dragged across the aiming area by `pixels`, in a few moves.
    void DragAim(engine::Vector2 pixels, int moves = 4)
    {
        Press(kAim, kAimFinger);
        for (int i = 1; i <= moves; ++i) Move(kAim + pixels * (static_cast<float>(i) / moves), kAimFinger);
        Release(kAim + pixels, kAimFinger);
    }

    void Key(engine::KeyCode key)
    {
        engine::Input::PressKey(key);
        headless.Step();
        engine::Input::ReleaseKey(key);
        headless.Step();
    }

    int interstitials = 0;  // shown so far

private:
    std::unique_ptr<ScopedEnv> env_;
    int appOpensClosed_ = 0;
    bool stickHeld_ = false;
    engine::Vector2 stickPush_{0.f};
};

}  // namespace tavrin::test
