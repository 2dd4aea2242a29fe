#pragma once

#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
class ScrollSnap;
class Text;
}  // namespace engine::ui
class HatDataTavrin;
class ListShopDataTavrin;
class PetDataTavrin;
class ShopDataTavrin;
class ShopItemTavrin;
class ShopTabTavrin;
class SkinDataTavrin;

// The shop ("ShopGUI", from home): a tab per kind of cosmetic, a paged grid of 6 cells per page and a
// live 3D preview of the body with its skin, hat and pet. Tapping a cell tries the cosmetic on; one
// already owned is worn at once; a locked one offers buying it with coins, a watch towards unlocking
// it ("Get {0}/{1}"), or, for a cosmetic won from the lucky spin, the way to the spin.
class ShopGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    static constexpr int numItemInPage = 6;

    void Start() override;
    void OnDestroy() override;
    bool OnBack() override;

    // The preview and the action buttons from the stored state (the way back from the lucky spin).
    void Refresh();
    // Puts the cosmetic on the preview by its kind; what is stored stays.
    void TryItem(const ShopDataTavrin& data);
    void SetSkin(const SkinDataTavrin* skin);
    void SetPet(const PetDataTavrin* pet);
    void SetHat(const HatDataTavrin* hat);

    engine::Ref<engine::ui::Button> backButton;
    engine::PrefabRef pagePrefab;
    // Its root carries a ShopItemTavrin.
    engine::PrefabRef shopItemPrefab;
    engine::Ref<engine::ui::RectTransform> pageParent;
    std::vector<engine::Ref<engine::GameObject>> pages;
    std::vector<engine::Ref<ShopItemTavrin>> shopItems;
    engine::Ref<engine::ui::ScrollSnap> scrollSnapRect;
    std::vector<engine::Ref<ShopTabTavrin>> tabs;
    engine::Ref<engine::Transform> pagePool;
    // The preview: its stage (camera, body, anchors) is shown only while the shop is open.
    engine::Ref<engine::GameObject> previewStage;
    engine::Ref<engine::Renderer> playerMeshRenderer;
    engine::Ref<engine::GameObject> hatObject;
    engine::Ref<engine::Transform> hatParent;
    engine::Ref<engine::GameObject> petObject;
    engine::Ref<engine::Transform> petParent;
    engine::Ref<engine::ui::Button> openSpinButton;
    engine::Ref<engine::ui::Button> watchButton;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Text> watchNumText;
    engine::Ref<engine::ui::Text> priceText;

    ShopTabTavrin* selectedTab() const { return selectedTab_.Get(); }
    ShopItemTavrin* tryingItem() const { return tryingItem_.Get(); }

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    void RefreshPreview();
    void RefreshButtons();
    void OnSelectTab(ShopTabTavrin& tab, const std::shared_ptr<ListShopDataTavrin>& list);
    void LayOut(const ListShopDataTavrin& list);
    void OnSelectItem(ShopItemTavrin& item);
    void OnClickBuy();
    void OnClickWatch();
    void OnClickSpin();
    void OnClickBack();

    engine::Ref<ShopTabTavrin> selectedTab_;
    engine::Ref<ShopItemTavrin> tryingItem_;
    bool leaving_ = false;
};
