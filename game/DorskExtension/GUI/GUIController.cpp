/*
 * Creates screens by name on first request, keeps them in a cache, and opens, closes and orders
 * them. Showing or hiding a name goes through GetGUI, which returns the cached screen or builds it
 * from its template. An accepted open comes back through OnScreenOpened, which gives the screen a
 * new serial and restacks them all. Restack writes the canvas orders that TopOpenGUI later
 * compares to find the front screen.
 */
#include "game/DorskExtension/GUI/GUIController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"

namespace DorskExtension::GUI {

void GUIController::SetUp()
{
    // The base set-up goes first; OnChangeScene then fetches the main camera, which later screens
    // receive on creation.
    Singleton<GUIController>::SetUp();
    // The device would be told never to dim the screen here; the engine has no such setting, and the
    // desktop build does not need one.
    OnChangeScene();
}

void GUIController::OnEnable()
{
    // Only the first enable closes the screens; enabling the manager again leaves open ones alone.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    HideAllGUI();
}

BaseGUI* GUIController::Cached(const std::string& guiName) const
{
    for (const auto& [name, screen] : listGuis_) {
        // Gives null for a destroyed screen as well as for an unknown name, so GetGUI builds a new
        // one in both cases.
        if (name == guiName) return screen.Get();
    }
    return nullptr;
}

BaseGUI* GUIController::GetGUI(const std::string& guiName)
{
    if (BaseGUI* screen = Cached(guiName)) return screen;

    engine::Log::Info("[GuiController] Instantiate GUI: " + guiName);
    const std::string path = UIPath + guiName;
    std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) return nullptr;

    engine::GameObject& object = engine::ui::RectTransform::Instantiate(*prefab, &transform());
    auto* screen = object.GetComponent<BaseGUI>();
    if (!screen) {
        engine::Log::Error("[GuiController] GUI template has no screen component: " + guiName);
        engine::Object::Destroy(&object);
        return nullptr;
    }
    object.SetName(guiName);
    // Filled in after instantiation, so a screen's SetUp hook still sees an empty guiName and the
    // default layer.
    screen->owner_ = this;
    screen->guiName_ = guiName;
    screen->layer_ = GUINamesTavrin::LayerOf(guiName);
    screen->SetCanvasCamera(mainCamera_.Get());
    // The template is built active so its creation hooks have run; until it is opened it is closed.
    screen->canvasGroup().SetInteractable(false);
    object.SetActive(false);

    // A screen destroyed behind the manager's back is made again under the same name.
    std::erase_if(listGuis_, [&](const auto& entry) { return entry.first == guiName; });
    listGuis_.emplace_back(guiName, screen);
    // The new screen has serial 0 and therefore enters at the bottom of its layer.
    Restack();
    return screen;
}

void GUIController::ShowGUI(const std::string& guiName)
{
    BaseGUI* screen = GetGUI(guiName);
    if (!screen) {
        engine::Log::Error("[GuiController] Not exist GUI: " + guiName);
        return;
    }
    engine::Log::Info("[GuiController] Open gui: " + guiName);
    screen->Open(nullptr, nullptr);
}

void GUIController::ShowGUI(const std::string& guiName, const GUIParams& pars)
{
    BaseGUI* screen = GetGUI(guiName);
    if (!screen) {
        engine::Log::Error("[GuiController] Not exist GUI: " + guiName);
        return;
    }
    // The screen gets the address of the caller's object, so one that needs the values after
    // OnOpen must copy them.
    screen->Open(&pars, nullptr);
}

void GUIController::HideGUI(const std::string& guiName)
{
    // Hiding a name that was never shown also builds its screen, then closes it.
    BaseGUI* screen = GetGUI(guiName);
    if (!screen) {
        engine::Log::Error("[GuiController] Not exist GUI: " + guiName);
        return;
    }
    screen->Close(nullptr);
}

void GUIController::HideAllGUI()
{
    // A finish may open another screen and grow the cache.
    auto snapshot = listGuis_;
    for (auto& entry : snapshot) {
        // Closed screens are included, so their OnClose runs too.
        if (BaseGUI* screen = entry.second.Get()) screen->Close(nullptr);
    }
}

void GUIController::OnChangeScene()
{
    mainCamera_ = engine::Camera::main();
    for (auto& entry : listGuis_) {
        if (BaseGUI* screen = entry.second.Get()) screen->SetCanvasCamera(mainCamera_.Get());
    }
}

void GUIController::OnScreenOpened(BaseGUI& screen)
{
    // Incremented before use, so the first open gets 1 and 0 keeps meaning never opened.
    screen.openSerial_ = ++openCounter_;
    Restack();
}

BaseGUI* GUIController::TopOpenGUI() const
{
    BaseGUI* top = nullptr;
    int topOrder = 0;
    for (const auto& entry : listGuis_) {
        BaseGUI* screen = entry.second.Get();
        if (!screen || !screen->isOpenning) continue;
        const engine::ui::Canvas* canvas = screen->MainCanvas();
        // A screen without a canvas competes with the base order of its layer.
        const int order = canvas ? canvas->sortingOrder() : SortingOrderOf(screen->layer());
        // On equal orders the screen created earlier wins, because only a greater order replaces
        // it.
        if (!top || order > topOrder) {
            top = screen;
            topOrder = order;
        }
    }
    return top;
}

void GUIController::Restack()
{
    std::vector<BaseGUI*> screens;
    for (auto& entry : listGuis_) {
        if (BaseGUI* screen = entry.second.Get()) screens.push_back(screen);
    }
    // Stable: screens never opened keep their order of creation at the bottom of their layer.
    std::stable_sort(screens.begin(), screens.end(), [](const BaseGUI* a, const BaseGUI* b) {
        // Lower layers come first; within a layer, serials 3, 0, 2 become 0, 2, 3, so the latest
        // opened ends on top.
        if (a->layer_ != b->layer_) return a->layer_ < b->layer_;
        return a->openSerial_ < b->openSerial_;
    });
    int rank = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        if (i > 0 && screens[i]->layer_ != screens[i - 1]->layer_) rank = 0;
        // Going from bottom to top and moving each one last leaves the siblings in the sorted
        // order.
        screens[i]->transform().SetAsLastSibling();
        if (engine::ui::Canvas* canvas = screens[i]->MainCanvas()) {
            // Three screens in one layer get its base order plus 0, 1 and 2. The cap keeps the
            // offset below kLayerOrderStep; screens past it share the highest order.
            canvas->SetSortingOrder(SortingOrderOf(screens[i]->layer_) + std::min(rank, kLayerOrderStep - 1));
        }
        ++rank;
    }
}

}  // namespace DorskExtension::GUI
