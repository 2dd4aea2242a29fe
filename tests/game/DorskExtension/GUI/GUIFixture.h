/*
 * Gives the GUI tests a headless world, a way to register screen templates, and helpers that
 * create the manager, tap the screen and read the manager's log. Registering a template builds
 * nothing yet: its build function runs when the manager is asked for that name, and then wires the
 * new screen to the fixture's journal and clicks. Screen size and registered resources are global
 * state, so the fixture resets the one and unregisters the other when a test ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/DorskExtension/GUI/Animation/SlideAnim.h"
#include "game/DorskExtension/GUI/BaseGUI.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

// A screen that writes its activations into a journal.
class JournalScreen : public DorskExtension::GUI::BaseGUI {
public:
    void SetUp() override
    {
        // The base's own set-up has to be kept; the counter then shows whether a screen was set up
        // more than once.
        BaseGUI::SetUp();
        ++setUps;
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }

    // Not owned. The template sets it while building, before the screen is first enabled, so that
    // first enable is recorded too. Null means nothing is recorded.
    std::vector<std::string>* journal = nullptr;
    int setUps = 0;

private:
    void Note(const char* what)
    {
        if (journal) journal->push_back(what);
    }
};

// The directions and the time matter only with slide set; otherwise the screen gets no SlideAnim
// and switches at once. Designated initializers must name the fields in this order.
struct TestScreenSettings {
    bool slide = false;
    SlideAnimDirection openDirection = SlideAnimDirection::Left;
    SlideAnimDirection closeDirection = SlideAnimDirection::Left;
    float timeMove = 0.5f;
};

// A headless world with a screen manager and small screen templates registered under "GUI/": each a
// canvas whose content ("Content", stretched over the whole canvas) is one full-screen button that
// writes the screen's name into `clicks`.
class GUIFixture : public ::testing::Test {
protected:
    GUIFixture() { engine::Screen::Reset(); }
    ~GUIFixture() override
    {
        // The registered build functions capture this fixture, so they must not stay in the
        // registry after it is gone.
        for (const auto& path : registered_) engine::Resources::Unregister(path);
        engine::Screen::Reset();
    }

    void RegisterScreen(const std::string& name, TestScreenSettings settings = {})
    {
        const std::string path = "GUI/" + name;
        // The name and settings are captured by value because the function runs later, when the
        // caller's arguments may be gone. The prefab's name has no "GUI/" prefix, so the screen
        // object is called "HomeGUI", not "GUI/HomeGUI".
        auto prefab = std::make_shared<engine::Prefab>(
            engine::Prefab{name, [this, name, settings](engine::GameObject& root) {
                               root.AddComponent<engine::ui::Canvas>();
                               auto& screen = root.AddComponent<JournalScreen>();
                               screen.journal = &journal;
                               auto& content = root.world().CreateGameObjectWith<engine::ui::RectTransform>(
                                   "Content", &root.transform());
                               auto& rect = static_cast<engine::ui::RectTransform&>(content.transform());
                               // Anchors on opposite corners with no extra size make the content
                               // follow its parent's size, whatever the window.
                               rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
                               rect.SetSizeDelta({0.f, 0.f});
                               content.AddComponent<engine::ui::Image>();
                               content.AddComponent<engine::ui::Button>().onClick.Add(
                                   [this, name] { clicks.push_back(name); });
                               if (settings.slide) {
                                   auto& slide = root.AddComponent<SlideAnim>();
                                   // The content moves, not the root with the canvas.
                                   slide.rootMotion = &rect;
                                   slide.openDirection = settings.openDirection;
                                   slide.closeDirection = settings.closeDirection;
                                   // Linear easing ties distance to time: half the time is half
                                   // the way, so tests can work out positions in mid-slide.
                                   slide.openEase = slide.closeEase = engine::Ease::Linear;
                                   slide.timeMove = settings.timeMove;
                                   screen.anim = &slide;
                               }
                           }});
        engine::Resources::Register<engine::Prefab>(path, prefab);
        registered_.push_back(path);
    }

    // Any other template, unregistered with the fixture.
    void RegisterTemplate(const std::string& name, std::function<void(engine::GameObject&)> build)
    {
        engine::Resources::Register<engine::Prefab>(
            "GUI/" + name, std::make_shared<engine::Prefab>(engine::Prefab{name, std::move(build)}));
        registered_.push_back("GUI/" + name);
    }

    DorskExtension::GUI::GUIController& MakeController()
    {
        auto& object = headless.Create("GUIController");
        return object.AddComponent<DorskExtension::GUI::GUIController>();
    }

    static engine::ui::RectTransform& Content(DorskExtension::GUI::BaseGUI& screen)
    {
        // The result of Find is dereferenced unchecked, so this is for screens whose template has
        // a "Content" child with a RectTransform.
        return static_cast<engine::ui::RectTransform&>(*screen.transform().Find("Content"));
    }

    void Tap(engine::Vector2 at)
    {
        // Press and release each get a frame of their own, so the tap is seen as two separate
        // events. A tap therefore moves running slides on by three frames.
        engine::Input::TouchDown(0, at);
        headless.Step();
        engine::Input::TouchUp(0, at);
        headless.Step();
        headless.Step();  // the finger leaves the touch list
    }

    // The manager's own log lines, in order.
    std::vector<std::string> ControllerLines()
    {
        std::vector<std::string> lines;
        for (const auto& line : headless.log().lines()) {
            // A match at position 0 means that the line starts with the tag; lines that merely
            // contain it further on are left out.
            if (line.text.rfind("[GuiController]", 0) == 0) {
                lines.push_back((line.level == engine::LogLevel::Error ? "E " : "I ") + line.text);
            }
        }
        return lines;
    }

    std::vector<std::string> journal;
    std::vector<std::string> clicks;
    // Declared after the journal and the clicks, so it is destroyed before them: screens that go
    // down with the world can still write their last events.
    HeadlessWorld headless;

private:
    std::vector<std::string> registered_;
};

}  // namespace tavrin::test
