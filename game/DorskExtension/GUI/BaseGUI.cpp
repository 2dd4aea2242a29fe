/*
 * Runs a screen's life: creation, opening and closing, with or without an animation. Open and
 * Close set the state flags and input first, then call the screen's hook, then either hand the
 * rest to the animation's callback or finish at once. The manager is told of each accepted open so
 * that it can restack the screens.
 */
#include "game/DorskExtension/GUI/BaseGUI.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/DorskExtension/GUI/GUIController.h"

namespace DorskExtension::GUI {

void BaseGUI::Awake()
{
    SetUp();
    OnCreated();
}

void BaseGUI::SetCanvasCamera(engine::Camera* camera)
{
    canvasCamera_ = camera;
}

engine::ui::Canvas* BaseGUI::MainCanvas()
{
    if (!mainCanvas_) mainCanvas_ = gameObject().GetComponent<engine::ui::Canvas>();
    return mainCanvas_.Get();
}

engine::ui::CanvasGroup& BaseGUI::canvasGroup()
{
    // Looked up again whenever the reference is empty, and added only if the object has none, so
    // callers can rely on a reference.
    if (!canvasGroup_) {
        canvasGroup_ = gameObject().GetComponent<engine::ui::CanvasGroup>();
        if (!canvasGroup_) canvasGroup_ = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    return *canvasGroup_;
}

void BaseGUI::Open(const GUIParams* initParams, GUIAction finish)
{
    // Close clears this flag at once, so a screen still sliding out can be opened again.
    if (isOpenning) return;
    isOpenning = true;
    canvasGroup().SetInteractable(true);
    // Reported before OnOpen, so the screen already has its new place in the stack when its hook
    // runs.
    if (GUIController* controller = owner_.Get()) controller->OnScreenOpened(*this);
    OnOpen(initParams);

    if (Animation::GUIAnim* animation = anim.Get()) {
        gameObject().SetActive(true);
        isAnimating = true;
        // The callback may run after the screen is destroyed; the Ref then gives null and finish
        // is skipped.
        engine::Ref<BaseGUI> self(this);
        animation->Open([self, finish = std::move(finish)] {
            BaseGUI* screen = self.Get();
            if (!screen) return;
            screen->isAnimating = false;
            if (finish) finish();
        });
        return;
    }
    if (finish) finish();
    gameObject().SetActive(true);
}

void BaseGUI::Close(GUIAction finish)
{
    isOpenning = false;
    // Still drawn while it slides out, but no tap may act on a screen that is going away.
    canvasGroup().SetInteractable(false);
    OnClose();

    if (Animation::GUIAnim* animation = anim.Get()) {
        isAnimating = true;
        engine::Ref<BaseGUI> self(this);
        animation->Close([self, finish = std::move(finish)] {
            BaseGUI* screen = self.Get();
            if (!screen) return;
            screen->isAnimating = false;
            // Deactivated before finish, so the callback finds this screen already hidden.
            screen->gameObject().SetActive(false);
            if (finish) finish();
        });
        return;
    }
    if (finish) finish();
    gameObject().SetActive(false);
}

}  // namespace DorskExtension::GUI
