#pragma once

#include <vector>

#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class CharacterDataTavrin;
class WeaponDataTavrin;

// The role reveal: the player's ghost, or the hider's starting weapon ("Grab Packs" without one), on a
// band that grows in, for timeShow seconds of real time (a paused game does not hold it); then it
// closes and raises OnClosed, on which the match starts play. Opened with [Team, the seeker's
// CharacterDataTavrin or the hider's WeaponDataTavrin (null: packs)]; with fewer parameters it shows
// what it showed before and still closes.
class ShowRoleGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    // Raised whenever the reveal closes. (The screens' close hook already carries the name OnClose.)
    static inline engine::Signal<> OnClosed;

    void OnDestroy() override;

    engine::ui::Text* roleNameText = nullptr;
    engine::ui::Image* roleAvatarImage = nullptr;
    engine::ui::Image* effectImage = nullptr;
    engine::ui::Sprite packSprite;
    float timeShow = 2.f;
    // The band for a seeker (0) and for a hider (1).
    std::vector<engine::ui::Sprite> bgSprites;

protected:
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    void SetUpSeeker(const CharacterDataTavrin* character);
    void SetUpHider(const WeaponDataTavrin* weapon);
    void SetBand(size_t index);

    engine::Tween closing;
    engine::Tween band;
};
