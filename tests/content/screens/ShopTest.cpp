/*
 * Drives the shop screen by taps and checks the stored coins and inventory against the badge on a
 * cell and the action buttons below. SetUp opens the shop, so each test starts on the skins tab
 * with the worn skin chosen. Choosing a cell that is not owned only tries the item on; buying it
 * or watching often enough unlocks it and wears it, while a spin prize leads to another screen.
 * The helpers find cells by record ID rather than by position, since the tabs share the same
 * cells.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/screens/MetaScreenFixture.h"
#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Data/SkinDataTavrin.h"
#include "game/Scripts/GUI/LuckySpinGUITavrin.h"
#include "game/Scripts/GUI/ShopGUITavrin.h"
#include "game/Scripts/GUI/ShopItemTavrin.h"
#include "game/Scripts/GUI/ShopTabTavrin.h"

namespace {

const std::string kActions = "ShopGUI/Content/Bottom/Actions/";
const std::string kTabs = "ShopGUI/Content/Bottom/Tabs/";

class ShopTest : public tavrin::test::MetaScreenFixture {
protected:
    void SetUp() override
    {
        Open(GUINamesTavrin::Shop);
        shop = screens->GetGUI<ShopGUITavrin>(GUINamesTavrin::Shop);
        ASSERT_NE(shop, nullptr);
    }

    // Gives the visible cell showing this record, or null. Cells are kept when the tab changes, so
    // hidden ones are passed over rather than matched on a record they may still hold. The pointer
    // stands for the cell, not for the item in it.
    ShopItemTavrin* Cell(const std::string& id)
    {
        for (const auto& item : shop->shopItems) {
            if (item && item->gameObject().activeInHierarchy() && item->CurrentData() && item->CurrentData()->ID == id)
                return item.Get();
        }
        return nullptr;
    }
    void TapCell(const std::string& id)
    {
        ShopItemTavrin* cell = Cell(id);
        ASSERT_NE(cell, nullptr) << id;
        // The cell's page must be the one shown.
        const int index = static_cast<int>(std::find_if(shop->shopItems.begin(), shop->shopItems.end(),
                                                        [&](const auto& item) { return item.Get() == cell; }) -
                                           shop->shopItems.begin());
        // Integer division turns the cell's index into its page: with six cells to a page, index 7
        // gives page 1, the second. The half second gives the scroll time to finish, so that the
        // tap lands on a cell in view.
        shop->scrollSnapRect->GoToScreen(index / ShopGUITavrin::numItemInPage);
        headless.StepSeconds(0.5);
        Tap(cell->gameObject());
    }
    std::string Badge(const std::string& id)
    {
        ShopItemTavrin* cell = Cell(id);
        if (!cell) return "<no cell>";
        // The names are joined rather than returned at the first match, so two groups shown at
        // once give a text such as "buyworn" and fail the comparison. "none" means the cell is
        // there without a badge, as for an owned item that is not worn.
        std::string shown;
        if (cell->buyGroup->activeSelf()) shown += "buy";
        if (cell->selectedGroup->activeSelf()) shown += "worn";
        if (cell->spinGroup->activeSelf()) shown += "spin";
        return shown.empty() ? "none" : shown;
    }
    std::string Buttons()
    {
        std::string shown;
        for (const char* name : {"BuyButton", "WatchButton", "SpinButton"}) {
            if (Shown(kActions + name)) shown += std::string(shown.empty() ? "" : "+") + name;
        }
        return shown.empty() ? "none" : shown;
    }
    int ActivePages()
    {
        int pages = 0;
        for (const auto& page : shop->pages) pages += page && page->activeInHierarchy() ? 1 : 0;
        return pages;
    }

    ShopGUITavrin* shop = nullptr;
};

TEST_F(ShopTest, TheFirstOpeningShowsTheSkinsInPagesOfSixWithTheWornSkinChosen)
{
    EXPECT_EQ(shop->selectedTab(), shop->tabs[0].Get());
    ASSERT_NE(shop->tryingItem(), nullptr);
    EXPECT_EQ(shop->tryingItem()->CurrentData()->ID, "Aang");
    EXPECT_EQ(Badge("Aang"), "worn");
    EXPECT_EQ(Buttons(), "none") << "the worn skin offers nothing to do";
    // Ten skins: two pages (6 + 4); five pets: one page, the cells past them hidden.
    EXPECT_EQ(ActivePages(), 2);
    Tap(kTabs + "PetTab");
    EXPECT_EQ(shop->selectedTab(), shop->tabs[2].Get());
    EXPECT_FALSE(shop->tabs[0]->isSelected);
    EXPECT_EQ(ActivePages(), 1);
    int shownCells = 0;
    for (const auto& item : shop->shopItems) shownCells += item->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shownCells, 5);
    EXPECT_EQ(shop->shopItems.size(), 10u) << "cells are kept for the next tab";
    EXPECT_EQ(shop->tryingItem(), nullptr) << "no pet is worn";
    EXPECT_EQ(Buttons(), "none");
}

TEST_F(ShopTest, BuyingTakesExactlyThePriceAndWearsTheSkinAndTooFewCoinsDoNothing)
{
    const auto ember = Cell("Ember")->CurrentData();
    // One coin short is the nearest case that must fail; with exactly the price the same button
    // must work and leave 0.
    data->SetCoin(ember->Price - 1);
    TapCell("Ember");
    EXPECT_EQ(Buttons(), "BuyButton+WatchButton");
    EXPECT_EQ(TextOf(kActions + "BuyButton/Text"), std::to_string(ember->Price));
    EXPECT_EQ(TextOf(kActions + "WatchButton"), "Get 0/" + std::to_string(ember->NumWatch));
    EXPECT_EQ(Badge("Ember"), "buy");
    Tap(kActions + "BuyButton");
    EXPECT_EQ(data->Coin(), ember->Price - 1);
    EXPECT_FALSE(ember->IsUnlocked());

    data->SetCoin(ember->Price);
    // Ember is still being tried on after the refused purchase, so the button is tapped again
    // without choosing the cell anew.
    Tap(kActions + "BuyButton");
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_TRUE(ember->IsUnlocked());
    EXPECT_TRUE(ember->IsSelected());
    EXPECT_EQ(Badge("Ember"), "worn");
    EXPECT_EQ(Badge("Aang"), "none") << "owned, no longer worn";
    EXPECT_EQ(Buttons(), "none");
    // The preview wears the bought skin.
    const auto skin = std::dynamic_pointer_cast<SkinDataTavrin>(ember);
    EXPECT_EQ(shop->playerMeshRenderer->material()->mainTexture(), skin->Texture->Pixels());

    // Choosing an owned skin wears it at once.
    TapCell("Aang");
    EXPECT_EQ(data->CurrentInventory(InventoryType::Skin)->ID, "Aang");
    EXPECT_EQ(Badge("Ember"), "none");
    // Both taps on the button are counted, the refused one as well as the successful one.
    EXPECT_EQ(std::count(events.begin(), events.end(), "kelvornbtn_shop_buy"), 2);
}

TEST_F(ShopTest, WatchingCountsTowardsAHatUntilItIsOwnedAndWorn)
{
    Tap(kTabs + "HatTab");
    // Taken before any watching, so the last check shows that a hat earned this way costs no
    // coins.
    const int coins = data->Coin();
    ShopItemTavrin* cell = Cell("Viking");
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->CurrentData()->NumWatch, 3);
    TapCell("Viking");
    ASSERT_NE(shop->hatObject.Get(), nullptr) << "trying on puts the hat on the preview";
    EXPECT_EQ(&shop->hatObject->transform().parent()->gameObject(), &shop->hatParent->gameObject());
    EXPECT_FALSE(cell->CurrentData()->IsSelected()) << "trying on stores nothing";
    // The label is read before each tap, so it runs 0/3, 1/3, 2/3. The third tap unlocks and wears
    // the hat and the buttons go away, so there is no 3/3 to read.
    for (int watched = 0; watched < 3; ++watched) {
        SCOPED_TRACE(watched);
        EXPECT_EQ(TextOf(kActions + "WatchButton"), "Get " + std::to_string(watched) + "/3");
        Tap(kActions + "WatchButton");
    }
    EXPECT_TRUE(cell->CurrentData()->IsUnlocked());
    EXPECT_TRUE(cell->CurrentData()->IsSelected());
    EXPECT_EQ(Buttons(), "none");
    EXPECT_EQ(Badge("Viking"), "worn");
    EXPECT_EQ(data->Coin(), coins);
}

TEST_F(ShopTest, ASpinPrizeOffersOnlyTheSpinWhichLeadsBackToTheShop)
{
    EXPECT_EQ(Badge("Nova"), "spin");
    TapCell("Nova");
    EXPECT_EQ(Buttons(), "SpinButton");
    Tap(kActions + "SpinButton");
    headless.StepSeconds(0.5);
    EXPECT_TRUE(IsOpen(GUINamesTavrin::LuckySpin));
    EXPECT_TRUE(IsOpen(GUINamesTavrin::Shop)) << "the shop stays underneath";
    Tap("LuckySpinGUI/Content/Top/BackButton");
    headless.StepSeconds(0.5);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::LuckySpin));
    EXPECT_TRUE(IsOpen(GUINamesTavrin::Shop));
}

TEST_F(ShopTest, ThePreviewStageShowsOnlyWhileTheShopIsOpenAndBackLeadsHomeWearingWhatIsStored)
{
    EXPECT_TRUE(shop->previewStage->activeSelf());
    TapCell("Frost");
    // Texture is read through the skin type, so the common record from CurrentData is cast first.
    const auto frost = std::dynamic_pointer_cast<SkinDataTavrin>(Cell("Frost")->CurrentData());
    EXPECT_EQ(shop->playerMeshRenderer->material()->mainTexture(), frost->Texture->Pixels());
    PressKey(engine::KeyCode::Escape);
    headless.StepSeconds(0.5);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::Shop));
    // The pointer taken in SetUp is used after closing and again after reopening, so the test
    // relies on the screen being hidden and kept, not destroyed.
    EXPECT_FALSE(shop->previewStage->activeSelf());
    // Frost was only tried on, so closing the shop leaves the stored skin as it was.
    EXPECT_EQ(data->CurrentInventory(InventoryType::Skin)->ID, "Aang");
    // The next opening puts the worn skin back on the preview.
    Open(GUINamesTavrin::Shop);
    const auto aang = std::dynamic_pointer_cast<SkinDataTavrin>(data->CurrentInventory(InventoryType::Skin));
    EXPECT_EQ(shop->playerMeshRenderer->material()->mainTexture(), aang->Texture->Pixels());
}

}  // namespace
