#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "tests/content/MatchFixture.h"

namespace tavrin::test {

// The game's main scene (MatchFixture) with helpers to read the screens around play by path under the
// screen manager ("GamePlayGUI/ItemGroup/ScanButton").
class HudFixture : public MatchFixture {
protected:
    // The hider's tutorial, started from home (a tutorial skips the role choice), with time to spare.
    void PlayHiderTutorial()
    {
        Boot({TestLevel{.scene = "Map_Tutorial_Hider",
                        .tutorial = true,
                        .team = "Hider",
                        .seekers = 1,
                        .timeHider = 300}});
        TapOn("HomeGUI/PlayButton");
        WaitForPlay();
    }
    engine::GameObject* Element(const std::string& path) const
    {
        return headless.Find("GUIController/" + path);
    }
    bool Shown(const std::string& path) const
    {
        const engine::GameObject* element = Element(path);
        return element && element->activeInHierarchy();
    }
    // The scale of a container that shows (1) or hides (0) its button.
    float ScaleOf(const std::string& path) const
    {
        const engine::GameObject* element = Element(path);
        return element ? element->transform().localScale().x : -1.f;
    }
    // The first text at or under the element.
    std::string TextOf(const std::string& path) const
    {
        const engine::GameObject* element = Element(path);
        const auto* text = element ? element->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    float FillOf(const std::string& path) const
    {
        const engine::GameObject* element = Element(path);
        const auto* image = element ? element->GetComponent<engine::ui::Image>() : nullptr;
        return image ? image->fillAmount() : -1.f;
    }
    GamePlayGUITavrin& hud() const
    {
        return *DorskExtension::GUI::GUIController::Ins()->GetGUI<GamePlayGUITavrin>("GamePlayGUI");
    }
    DorskExtension::GUI::GUIController& screens() const { return *DorskExtension::GUI::GUIController::Ins(); }
    engine::services::LocalAdNetwork& adNetwork()
    {
        return static_cast<engine::services::LocalAdNetwork&>(engine::services::Services::Of(world()).ads());
    }
    // The next rewarded advertisement is closed after a second, so its reward is forfeit.
    void DeclineNextAd()
    {
        adNetwork().ScriptShow(engine::services::AdKind::Rewarded, {.closeAfterSeconds = 1.0});
    }
    // A rewarded advertisement runs 5 s; its answer comes a frame after it closes.
    void WatchAd() { headless.StepSeconds(5.5); }
};

}  // namespace tavrin::test
