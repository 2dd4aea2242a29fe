/*
 * Lets the player browse cosmetics by tab, try them on a preview model and buy or earn them. A
 * tab's callback lays its list out over reused cells and pages; a cell's callback dresses the
 * model, and RefreshButtons then picks the matching offer. tryingItem_ carries the choice to the
 * button handlers. Ownership and the worn items live in DataManagerTavrin, whose OnChangeSkin
 * event puts the preview back to what is worn.
 */
#include "game/Scripts/GUI/ShopGUITavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/ShopItemTavrin.h"
#include "game/Scripts/GUI/ShopTabTavrin.h"

using DorskExtension::GUI::GUIController;

void ShopGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (backButton) backButton->onClick.Add(this, [this] { OnClickBack(); });
    if (watchButton) watchButton->onClick.Add(this, [this] { OnClickWatch(); });
    if (buyButton) buyButton->onClick.Add(this, [this] { OnClickBuy(); });
    if (openSpinButton) openSpinButton->onClick.Add(this, [this] { OnClickSpin(); });
}

void ShopGUITavrin::Start()
{
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnChangeSkin.Add(this, [this] { RefreshPreview(); });
    RefreshPreview();
    // The handlers must be in place before the first tab is selected below, or its list would not
    // be laid out.
    for (const auto& tab : tabs) {
        if (tab)
            tab->OnSelect = [this](ShopTabTavrin& chosen, const std::shared_ptr<ListShopDataTavrin>& list) {
                OnSelectTab(chosen, list);
            };
    }
    if (!tabs.empty() && tabs.front()) tabs.front()->Select(true);
}

void ShopGUITavrin::OnDestroy()
{
    // Without this the event could still call into a destroyed shop.
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnChangeSkin.RemoveAll(this);
}

void ShopGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams*)
{
    // goHome leaves the flag set, so each opening has to clear it or the back button would stay
    // dead.
    leaving_ = false;
    if (previewStage) previewStage->SetActive(true);
    Refresh();
}

void ShopGUITavrin::Refresh()
{
    RefreshPreview();
    RefreshButtons();
}

void ShopGUITavrin::OnClose()
{
    if (previewStage) previewStage->SetActive(false);
}

bool ShopGUITavrin::OnBack()
{
    OnClickBack();
    return true;
}

// Dresses the model in the equipped set and so undoes whatever was being tried on. A missing pet
// or hat is passed on as null, which empties its place.
void ShopGUITavrin::RefreshPreview()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!data) return;
    auto skin = std::dynamic_pointer_cast<SkinDataTavrin>(data->CurrentInventory(InventoryType::Skin));
    if (!skin) {
        // The default skin is part of the catalogue; without it the body keeps the skin it wears.
        engine::Log::Error("ShopGUITavrin: no skin is equipped, the preview keeps its skin");
    } else {
        SetSkin(skin.get());
    }
    auto pet = std::dynamic_pointer_cast<PetDataTavrin>(data->CurrentInventory(InventoryType::Pet));
    SetPet(pet.get());
    auto hat = std::dynamic_pointer_cast<HatDataTavrin>(data->CurrentInventory(InventoryType::Hat));
    SetHat(hat.get());
}

void ShopGUITavrin::SetSkin(const SkinDataTavrin* skin)
{
    engine::Renderer* body = playerMeshRenderer.Get();
    if (!body || !skin || !skin->Texture) return;
    body->material()->SetMainTexture(skin->Texture->Pixels());
}

void ShopGUITavrin::SetPet(const PetDataTavrin* pet)
{
    // The old model goes before the checks below, so a null pet or one without a model still
    // clears the place.
    if (engine::GameObject* old = petObject.Get()) engine::Object::Destroy(old);
    petObject = nullptr;
    if (!pet || !pet->Model || !petParent) return;
    engine::GameObject& model = gameObject().world().Instantiate(*pet->Model, petParent.Get());
    model.transform().SetLocalPosition(engine::Vector3(0.f));
    model.transform().SetLocalScale(engine::Vector3(1.f));
    model.transform().SetLocalRotation(engine::QuaternionIdentity);
    petObject = &model;
}

// Works like SetPet but resets only the position; the hat keeps the scale and rotation it was
// instantiated with.
void ShopGUITavrin::SetHat(const HatDataTavrin* hat)
{
    if (engine::GameObject* old = hatObject.Get()) engine::Object::Destroy(old);
    hatObject = nullptr;
    if (!hat || !hat->Model || !hatParent) return;
    engine::GameObject& model = gameObject().world().Instantiate(*hat->Model, hatParent.Get());
    model.transform().SetLocalPosition(engine::Vector3(0.f));
    hatObject = &model;
}

// Changes only the slot of the given item and stores nothing: trying a hat leaves the pet and the
// skin on the model as they are.
void ShopGUITavrin::TryItem(const ShopDataTavrin& data)
{
    switch (data.Type) {
        case InventoryType::Pet: SetPet(dynamic_cast<const PetDataTavrin*>(&data)); break;
        case InventoryType::Skin: SetSkin(dynamic_cast<const SkinDataTavrin*>(&data)); break;
        case InventoryType::Hat: SetHat(dynamic_cast<const HatDataTavrin*>(&data)); break;
    }
}

// Makes the tab current. Choosing the current tab again lays its list out anew without deselecting
// it.
void ShopGUITavrin::OnSelectTab(ShopTabTavrin& tab, const std::shared_ptr<ListShopDataTavrin>& list)
{
    // With no item being tried, the RefreshButtons call at the end hides the offer left from the
    // previous tab.
    tryingItem_ = nullptr;
    // Deselecting does not call back.
    if (ShopTabTavrin* previous = selectedTab_.Get(); previous && previous != &tab) previous->Select(false);
    selectedTab_ = &tab;
    if (list) {
        LayOut(*list);
    } else {
        engine::Log::Error("ShopGUITavrin: the tab '" + tab.gameObject().name() + "' has no cosmetic list");
    }
    RefreshButtons();
}

// Shows the list in cells that are kept between tabs and created only when a list is longer than
// those before it. Cell i belongs to page i / numItemInPage for good, so numItemInPage must be
// above zero and must not change once cells exist. With 6 to a page, cell 13 sits on page 2.
void ShopGUITavrin::LayOut(const ListShopDataTavrin& list)
{
    // All pages are parked in the pool first, so that afterwards only those in use hang under
    // pageParent.
    for (const auto& page : pages) {
        if (page) page->transform().SetParent(pagePool.Get(), false);
    }
    const int n = static_cast<int>(list.datas.size());
    // Counting starts at the cells already there: with 9 cells and 14 records, only cells 9 to 13
    // are made.
    for (int i = static_cast<int>(shopItems.size()); i < n; ++i) {
        const int page = i / numItemInPage;
        while (static_cast<int>(pages.size()) <= page) {
            if (!pagePrefab) return;
            pages.emplace_back(&engine::ui::RectTransform::Instantiate(*pagePrefab, pageParent.Get()));
        }
        if (!shopItemPrefab) return;
        engine::GameObject& cell = engine::ui::RectTransform::Instantiate(*shopItemPrefab, &pages[page]->transform());
        auto* item = cell.GetComponent<ShopItemTavrin>();
        if (!item) {
            engine::Log::Error("ShopGUITavrin: the cell template has no ShopItemTavrin");
            // A cell without its script cannot be filled or tapped, so it is removed instead of
            // staying empty on the page.
            engine::Object::Destroy(&cell);
            return;
        }
        item->OnSelect = [this](ShopItemTavrin& chosen) { OnSelectItem(chosen); };
        shopItems.emplace_back(item);
    }
    for (int i = 0; i < static_cast<int>(shopItems.size()); ++i) {
        ShopItemTavrin* item = shopItems[i].Get();
        if (!item) continue;
        // Cells beyond the end of a shorter list are hidden and wait for a longer one.
        if (i < n) {
            item->gameObject().SetActive(true);
            item->SetUp(list.datas[i]);
        } else {
            item->gameObject().SetActive(false);
        }
    }
    // Rounds up: 14 records at 6 to a page give 13 / 6 + 1 = 3 pages, and 12 give 2. Zero is
    // handled apart, because -1 / 6 is 0 and the formula would show one empty page.
    const int shown = n > 0 ? (n - 1) / numItemInPage + 1 : 0;
    for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
        engine::GameObject* page = pages[p].Get();
        if (!page) continue;
        if (p < shown) {
            page->transform().SetParent(pageParent.Get(), false);
            // Moving each page to the end in ascending order leaves the pages in list order.
            page->transform().SetAsLastSibling();
            page->SetActive(true);
        } else {
            page->SetActive(false);
        }
    }
    // The previous list may have been scrolled further than this one reaches.
    if (scrollSnapRect) scrollSnapRect->ResetToPageZero();
}

// The item is recorded first because RefreshButtons works from tryingItem_.
void ShopGUITavrin::OnSelectItem(ShopItemTavrin& item)
{
    tryingItem_ = &item;
    if (item.CurrentData()) TryItem(*item.CurrentData());
    RefreshButtons();
}

// Offers what the tried item needs, and also equips it: an owned item that is not worn is put on
// at once, so no separate button exists for that. A worn item leaves all three buttons hidden.
void ShopGUITavrin::RefreshButtons()
{
    // Everything is hidden first, so each branch below only has to switch on its own buttons.
    for (engine::ui::Button* button : {watchButton.Get(), buyButton.Get(), openSpinButton.Get()}) {
        if (button) button->gameObject().SetActive(false);
    }
    ShopItemTavrin* item = tryingItem_.Get();
    if (!item || !item->CurrentData()) return;
    const std::shared_ptr<ShopDataTavrin> record = item->CurrentData();
    if (priceText) priceText->SetText(std::to_string(record->Price));
    // Two views counted out of five read as "Get 2/5".
    if (watchNumText)
        watchNumText->SetText("Get " + std::to_string(record->NumWatched()) + "/" + std::to_string(record->NumWatch));
    if (!record->IsSelected()) {
        if (record->IsUnlocked()) {
            if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->Equip(record, true);
        } else if (record->UnlockType == UnlockType::Reward) {
            // A Reward item is offered through the lucky spin alone; other locked items can be
            // bought or earned by watching.
            if (openSpinButton) openSpinButton->gameObject().SetActive(true);
        } else {
            if (buyButton) buyButton->gameObject().SetActive(true);
            if (watchButton) watchButton->gameObject().SetActive(true);
        }
    }
    // Comes last, because Equip above may have changed the item's state.
    item->ResetState();
}

void ShopGUITavrin::OnClickBuy()
{
    ShopItemTavrin* item = tryingItem_.Get();
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!isOpenning || !item || !item->CurrentData() || !data) return;
    GameEventsTavrin::Send("kelvornbtn_shop_buy");
    // Too few coins: nothing happens; otherwise the coins, the ownership and the worn choice change
    // in one write.
    if (!data->BuyCosmetic(item->CurrentData())) return;
    // The item is now owned and worn, so this takes the buy and watch buttons away.
    RefreshButtons();
}

void ShopGUITavrin::OnClickWatch()
{
    ShopItemTavrin* item = tryingItem_.Get();
    if (!isOpenning || !item || !item->CurrentData()) return;
    GameEventsTavrin::Send("kelvornbtn_shop_buyAds");
    engine::Ref<ShopGUITavrin> self(this);
    // The record is held from the tap on, so the view counts for this item even if another one is
    // chosen before the callback runs.
    std::shared_ptr<ShopDataTavrin> record = item->CurrentData();
    GameEventsTavrin::AfterRewarded("shop", [self, record] {
        // The view is recorded even if the shop is gone by then; only the button refresh needs the
        // screen.
        if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->WatchSkin(record);
        if (ShopGUITavrin* shop = self.Get()) shop->RefreshButtons();
    });
}

void ShopGUITavrin::OnClickSpin()
{
    if (!isOpenning) return;
    // The shop is not closed here; its own name goes along as the opening parameter.
    if (GUIController* screens = GUIController::Ins())
        screens->ShowGUI(GUINamesTavrin::LuckySpin, DorskExtension::GUI::GUIParams{GUINamesTavrin::Shop});
}

void ShopGUITavrin::OnClickBack()
{
    if (!isOpenning || leaving_) return;
    // Blocks further back taps while an interstitial is pending, so goHome runs once per opening.
    leaving_ = true;
    engine::Ref<ShopGUITavrin> self(this);
    auto goHome = [self] {
        ShopGUITavrin* shop = self.Get();
        if (!shop) return;
        shop->Close(nullptr);
        if (GUIController* screens = GUIController::Ins()) screens->ShowGUI(GUINamesTavrin::Home);
        if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->ResetCurrentSkin();
    };
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // Without the data manager the shop closes straight away, with no interstitial.
    if (data && data->CanShowFull()) {
        GameEventsTavrin::AfterInterstitial("close_shop", goHome);
    } else {
        goHome();
    }
}
