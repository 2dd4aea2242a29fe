#include "game/DorskExtension/GUI/GUINamesTavrin.h"

using DorskExtension::GUI::GUILayer;

GUILayer GUINamesTavrin::LayerOf(std::string_view guiName)
{
    if (guiName == GamePlay) return GUILayer::HUD;
    // The pop-ups cover a screen that stays open underneath, whatever order the two were opened in
    // (the rating prompt is opened just before the home screen it covers).
    if (guiName == Reward || guiName == Rate || guiName == Prize || guiName == SpinReward ||
        guiName == Quit) {
        return GUILayer::Popup;
    }
    return GUILayer::Screen;
}
