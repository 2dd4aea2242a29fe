#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/Scripts/GUI/SettingType.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// One on/off switch of the settings screen: shows the stored state as a label ("SFX: On") and a
// sprite, and flips it on a tap. It reads the state when first enabled and after each of its taps,
// not when the state changes elsewhere.
class SettingButtonTavrin : public engine::Behaviour {
public:
    void OnEnable() override;

    static std::string GetOnOff(bool isOn) { return isOn ? "On" : "OFF"; }

    SettingType type = SettingType::Sfx;
    // [0] shown when on, [1] when off.
    std::vector<engine::ui::Sprite> sprites;
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Text> displayText;
    // The state last shown.
    bool isActive = false;

private:
    void SetUp();
    void OnClick();
    // The state as stored now.
    bool ReadState() const;
    void Show(bool isOn);

    engine::Ref<engine::ui::Button> button;
};
