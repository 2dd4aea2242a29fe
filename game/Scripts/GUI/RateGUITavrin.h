#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Button;
}
class StarButtonTavrin;

// The rating pop-up ("RateGUI"): one to five stars. Three or more thank the player and open the
// store page; fewer, or the refuse button, close it as a refusal. Once a choice is made the pop-up
// waits half a second, shrinks away in another half and takes no further choice meanwhile.
class RateGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    void Start() override;
    bool OnBack() override;

    engine::Ref<engine::Transform> mainPopup;
    // From the first star.
    std::vector<engine::Ref<StarButtonTavrin>> stars;
    // [0] empty star, [1] full star.
    std::vector<engine::ui::Sprite> starSprites;
    engine::Ref<engine::ui::Button> refuseButton;
    // True while the pop-up is closing after a choice.
    bool isWaitClose = false;

    static constexpr float kPause = 0.5f;
    static constexpr float kShrink = 0.5f;

protected:
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;

private:
    void OnSelectStar(int star);
    void OnClickRefuse();
    engine::Routine CoWaitForRate();
    engine::Routine CoWaitForRefuse();
    engine::Routine CoClose(bool rated);
    void SetStars(int lastFull);
};
