#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/Animation/GUIAnim.h"
#include "game/DorskExtension/GUI/GUITypes.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace engine::ui

namespace DorskExtension::GUI {

class GUIController;

// The base of every screen: the component on the root of a screen template, next to its Canvas.
//
// | State   | active | isOpenning | isAnimating | takes pointer input |
// |---------|--------|------------|-------------|---------------------|
// | closed  | no     | false      | false       | no                  |
// | opening | yes    | true       | true        | yes                 |
// | open    | yes    | true       | false       | yes                 |
// | closing | yes    | false      | true        | no (swallowed)      |
//
// A closing screen keeps drawing while it slides out, but the CanvasGroup on its root turns every
// control in it non-interactable: a tap on it does nothing and does not reach what lies beneath.
//
// Open, Close and Awake are the base's alone; screens add their work in the hooks: SetUp (bind the
// buttons; once, when the screen is created), OnOpen (fill the screen from its parameters) and
// OnClose.
class BaseGUI : public engine::Behaviour {
public:
    // Sets isOpenning = false (always, also on a screen that is not open), runs OnClose. With an
    // anim: isAnimating until the slide-out ends, then the object is deactivated, then finish runs.
    // Without: finish runs first, then the object is deactivated.
    void Close(GUIAction finish);
    // Ignored (finish never runs, nor OnOpen) while isOpenning. Otherwise OnOpen(initParams) runs,
    // then with an anim: the object is activated, isAnimating until the slide-in ends, then finish
    // runs. Without: finish runs first, then the object is activated. initParams may be null; its
    // layout belongs to each screen.
    void Open(const GUIParams* initParams, GUIAction finish);
    // The creation step: SetUp, then the registration of a screen singleton.
    void Awake() final;

    // The Canvas on the screen's own object, found on first use; null when there is none.
    engine::ui::Canvas* MainCanvas();
    // The CanvasGroup on the screen's own object, added when missing.
    engine::ui::CanvasGroup& canvasGroup();

    // Set by the manager when it creates the screen; empty and Screen for a screen made elsewhere.
    const std::string& guiName() const { return guiName_; }
    GUILayer layer() const { return layer_; }
    // The camera the screen's canvas renders with (the manager's main camera); may be null.
    engine::Camera* canvasCamera() const { return canvasCamera_.Get(); }
    void SetCanvasCamera(engine::Camera* camera);

    // Optional open/close animation (set in the template); absent: the screen appears and vanishes.
    engine::Ref<Animation::GUIAnim> anim;
    // Background music; the base never plays it (screens that want it hand it to the audio manager).
    engine::AudioClipRef bgAudioClip;
    // True while an animated open or close runs; screens read it to ignore their buttons.
    bool isAnimating = false;
    // True from an accepted Open until the next Close.
    bool isOpenning = false;

    // The phone's back button (Escape, a controller's B) while this is the top open screen: true when
    // the screen acted on it (closed itself, asked something); false lets it fall to the screen below.
    virtual bool OnBack() { return false; }

protected:
    // Once, when the screen is created. Empty in the base.
    virtual void SetUp() {}
    // An accepted open, before the screen shows (it may still be inactive). Empty in the base.
    virtual void OnOpen(const GUIParams* initParams) { (void)initParams; }
    // A close, before the screen goes. Empty in the base.
    virtual void OnClose() {}
    // For BaseGUISingleton: after SetUp.
    virtual void OnCreated() {}

private:
    friend class GUIController;

    engine::Ref<GUIController> owner_;
    std::string guiName_;
    GUILayer layer_ = GUILayer::Screen;
    // When this screen was last opened through its manager (0: never); orders a layer.
    uint64_t openSerial_ = 0;
    engine::Ref<engine::ui::Canvas> mainCanvas_;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup_;
    engine::Ref<engine::Camera> canvasCamera_;
};

}  // namespace DorskExtension::GUI
