#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/DorskExtension/Common/Singleton.h"
#include "game/DorskExtension/GUI/BaseGUI.h"
#include "game/DorskExtension/GUI/GUITypes.h"

namespace engine {
class Camera;
}

namespace DorskExtension::GUI {

// The screen manager, one per application, reached as GUIController::Ins(). Its object must be a
// plain scene object (not an interface element), so every screen's canvas is a canvas of its own.
//
// Screens are made on first request from the engine::Prefab registered in engine::Resources at
// UIPath + name (its root a RectTransform carrying a BaseGUI and a Canvas), as children of the
// manager's object, named after the screen, closed (inactive), and kept for good.
//
// Stacking: each screen's canvas gets sorting order SortingOrderOf(layer) + its rank in the layer,
// ranked by the order of opening (last opened on top); the manager's children follow the same order.
class GUIController : public Common::Singleton<GUIController> {
public:
    // Sorting orders of a layer are [SortingOrderOf(layer), SortingOrderOf(layer) + kLayerOrderStep).
    static constexpr int kLayerOrderStep = 100;
    static constexpr int SortingOrderOf(GUILayer layer) { return static_cast<int>(layer) * kLayerOrderStep; }

    // The cached screen, made on first use ("[GuiController] Instantiate GUI: " + name is logged
    // then). Null, with nothing cached, when there is no template; a later call tries again.
    BaseGUI* GetGUI(const std::string& guiName);
    template <class T>
    T* GetGUI(const std::string& guiName)
    {
        return dynamic_cast<T*>(GetGUI(guiName));
    }
    // Opens the screen with no parameters and no finish, after logging "[GuiController] Open gui: "
    // + name. A missing screen logs the error "[GuiController] Not exist GUI: " + name instead.
    void ShowGUI(const std::string& guiName);
    // The same with parameters, without the open log.
    void ShowGUI(const std::string& guiName, const GUIParams& pars);
    // Closes the screen (creating it first if need be) with no finish; a missing one logs the error.
    void HideGUI(const std::string& guiName);
    // Closes every cached screen, in the order they were created.
    void HideAllGUI();
    // The open screen drawn on top of every other open one; null when none is open.
    BaseGUI* TopOpenGUI() const;
    // Takes the engine's main camera as mainCamera and gives it to every cached screen's canvas.
    void OnChangeScene();

    engine::Camera* mainCamera() const { return mainCamera_.Get(); }
    // The cache, in the order the screens were created.
    const std::vector<std::pair<std::string, engine::Ref<BaseGUI>>>& listGuis() const { return listGuis_; }

    // Resource folder of the screen templates.
    std::string UIPath = "GUI/";

    // Base SetUp, keeps the screen awake, binds the main camera.
    void SetUp() override;
    // The first time only: HideAllGUI.
    void OnEnable() override;

private:
    friend class BaseGUI;

    // Called by a screen of this manager as it accepts an Open.
    void OnScreenOpened(BaseGUI& screen);
    void Restack();
    BaseGUI* Cached(const std::string& guiName) const;

    std::vector<std::pair<std::string, engine::Ref<BaseGUI>>> listGuis_;
    engine::Ref<engine::Camera> mainCamera_;
    uint64_t openCounter_ = 0;
    bool enabledOnce_ = false;
};

}  // namespace DorskExtension::GUI
