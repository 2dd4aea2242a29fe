#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/DataCatalogues.h"
#include "content/art/SoundBank.h"
#include "content/screens/HudScreens.h"
#include "content/screens/MetaScreens.h"
#include "content/screens/ScreenKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/BackKeyTavrin.h"
#include "game/Scripts/Services/AudioItem.h"
#include "game/Scripts/Services/AudioManager.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

// Every analytics event, by name.
class EventJournal : public engine::services::Analytics {
public:
    explicit EventJournal(std::vector<std::string>& events) : events_(events) {}
    void LogEvent(const std::string& name, std::span<const engine::services::AnalyticsParameter>) override
    {
        events_.push_back(name);
    }
    void RequestInstanceId(std::function<void(const std::string&)> done) override { done("test"); }
    void Poll() override {}

private:
    std::vector<std::string>& events_;
};

// A headless world with the screen manager, the data store on the shipped catalogues, the audio
// manager with the game's effects and the meta screens' templates, on a 1080 x 1920 screen. Taps go through
// the event system at the centre of an element found by its path under the manager
// ("SettingGUI/Content/Card/...").
class MetaScreenFixture : public ::testing::Test {
protected:
    MetaScreenFixture()
    {
        engine::Screen::Reset();
        content::RegisterDataCatalogues();
        content::RegisterMetaScreens();
        // The reward screen comes with the match's screens, as in the game.
        content::RegisterHudScreens();
        engine::services::Services::Of(world()).SetAnalytics(std::make_unique<EventJournal>(events));
        data = &content::AddDataManager(headless.Create("DataManager"));
        audio = &headless.Create("AudioManager").AddComponent<AudioManager>();
        audio->audioItemPrefab = engine::MakePrefab("AudioItem", [](engine::GameObject& item) {
            item.AddComponent<engine::AudioSource>();
            item.AddComponent<AudioItem>();
        });
        // The game's own effects, so a screen that plays one by its number finds it.
        audio->SFXClips = content::SoundBank::Get().effects;
        screens = &headless.Create("GUIController").AddComponent<DorskExtension::GUI::GUIController>();
        screens->gameObject().AddComponent<BackKeyTavrin>();
        EXPECT_TRUE(headless.StepUntil([this] { return data->IsDataLoaded(); }));
    }
    ~MetaScreenFixture() override { engine::Screen::Reset(); }

    engine::World& world() { return headless.world(); }

    engine::GameObject* Find(const std::string& path) { return headless.Find("GUIController/" + path); }

    // Fails the test when the element is missing or hidden.
    void Tap(const std::string& path)
    {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        Tap(*object);
    }
    void Tap(engine::GameObject& object)
    {
        ASSERT_TRUE(object.activeInHierarchy()) << object.name() << " is hidden";
        const auto rect = static_cast<engine::ui::RectTransform&>(object.transform()).screenRect();
        const engine::Vector2 at{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        engine::Input::TouchDown(0, at);
        headless.Step();
        engine::Input::TouchUp(0, at);
        headless.Step();
        headless.Step();
    }

    void PressKey(engine::KeyCode key)
    {
        engine::Input::PressKey(key);
        headless.Step();
        engine::Input::ReleaseKey(key);
        headless.Step();
    }

    std::string TextOf(const std::string& path)
    {
        engine::GameObject* object = Find(path);
        const auto* text = object ? object->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }

    std::string SpriteOf(const std::string& path)
    {
        engine::GameObject* object = Find(path);
        const auto* image = object ? object->GetComponent<engine::ui::Image>() : nullptr;
        return image ? image->sprite().name : "<no image at " + path + ">";
    }

    bool Shown(const std::string& path)
    {
        engine::GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }

    bool IsOpen(const std::string& name)
    {
        DorskExtension::GUI::BaseGUI* screen = screens->GetGUI(name);
        return screen && screen->isOpenning && screen->gameObject().activeSelf();
    }

    // Opens a screen and lets its slide-in end.
    void Open(const std::string& name)
    {
        screens->ShowGUI(name);
        headless.StepSeconds(0.6);
    }

public:
    std::vector<std::string> events;
    HeadlessWorld headless;
    DataManagerTavrin* data = nullptr;
    AudioManager* audio = nullptr;
    DorskExtension::GUI::GUIController* screens = nullptr;
};

}  // namespace tavrin::test
