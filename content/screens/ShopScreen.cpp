/*
 * Builds the shop screen's object tree and hands its parts to the ShopGUITavrin on the root.
 * BuildShop lays out a title bar, action buttons, tabs and a paged grid inside content that
 * slides, then calls BuildStage for the 3D preview, which lives in the world outside the canvas.
 * Pages and cells are passed on as prefabs, with BuildPage and BuildCell as their builders. Much
 * of the work is filling pointer fields on the shop, tab and item components, so a part that is
 * renamed or moved must stay reachable from them.
 */
#include "content/screens/ShopScreen.h"

#include <string>

#include "content/screens/PageGrid.h"
#include "content/screens/ScreenKit.h"
#include "content/templates/CharacterTemplates.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/GUI/ShopGUITavrin.h"
#include "game/Scripts/GUI/ShopItemTavrin.h"
#include "game/Scripts/GUI/ShopTabTavrin.h"

namespace content::screens {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

// Far from every map and beyond the main camera's far plane: only the preview camera sees the stage.
const Vector3 kStagePosition{5000.f, 0.f, 5000.f};
// Both the cell's own size and the page grid's slot. With PageGrid's spacing, three columns take 3
// * 300 + 2 * 36 = 972 of the viewport's 1040 units, and two rows take 2 * 330 + 34 = 694 of about
// 715.
constexpr Vector2 kCell{300.f, 330.f};

// A small badge in a cell's lower part, hidden until the cell shows it.
GameObject& Badge(RectTransform& cell, const std::string& name, const char* sprite, const std::string& text)
{
    RectTransform& badge = Element(name, cell, {0.5f, 0.f}, {0.f, 50.f}, {240.f, 76.f});
    // Takes no raycasts, so the badge image does not cover the cell's button.
    AddImage(badge, sprite, Color(1.f), false);
    Caption(badge, text, 44, {0.5f, 0.5f}, {0.f, 4.f}, {240.f, 76.f});
    return badge.gameObject();
}

void BuildCell(GameObject& root)
{
    RectTransform& cell = Rect(root);
    cell.SetSizeDelta(kCell);
    AddImage(cell, "UI/RoundedRect", Color(0.93f, 0.95f, 1.f, 1.f));
    auto& item = root.AddComponent<ShopItemTavrin>();
    // The button sits on the root beside the cell's background image, so the whole cell can be
    // tapped and not just its badge.
    item.mainButton = &root.AddComponent<engine::ui::Button>();
    RectTransform& icon = Element("Icon", cell, {0.5f, 1.f}, {0.f, -125.f}, {200.f, 200.f});
    item.icon = &AddImage(icon, "UI/Ghost", Color(1.f), false);
    // The caption starts empty but is still created: it becomes priceText below.
    GameObject& buy = Badge(cell, "BuyGroup", "UI/RoundedRect", "");
    // Tinted dark so the white price stands out. Badge has just added the Image, so the lookup
    // finds one.
    static_cast<engine::ui::Image*>(buy.GetComponent<engine::ui::Image>())
        ->SetColor(Color(0.1f, 0.12f, 0.25f, 0.85f));
    RectTransform& coin = Element("Coin", Rect(buy), {0.f, 0.5f}, {40.f, 0.f}, {56.f, 56.f});
    AddImage(coin, "UI/Coin", Color(1.f), false);
    // The coin added above carries only an image, so the badge's caption is the text this finds.
    item.priceText = buy.GetComponentInChildren<engine::ui::Text>();
    // Clear of the coin: four digits fit beside it.
    Rect(item.priceText->gameObject()).SetAnchoredPosition({28.f, 4.f});
    item.buyGroup = &buy;
    item.selectedGroup = &Badge(cell, "SelectedGroup", "UI/ButtonGreen", "Worn");
    item.spinGroup = &Badge(cell, "SpinGroup", "UI/ButtonPurple", "Spin");
}

void BuildPage(GameObject& root)
{
    RectTransform& page = Rect(root);
    // With the anchors on the parent's corners, a zero size delta makes the page exactly as large
    // as its parent, whatever that size is.
    page.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    page.SetSizeDelta({0.f, 0.f});
    auto& grid = root.AddComponent<PageGrid>();
    grid.cellSize = kCell;
    grid.spacing = {36.f, 34.f};
}

// x is the offset from the middle of the tab row. Tabs 300 wide at -330, 0 and 330 leave gaps of
// 30 and fill 960 of the row's 1000 units.
ShopTabTavrin& AddTab(RectTransform& parent, const std::string& name, const std::string& caption,
                      const std::string& list, float x)
{
    RectTransform& rect = Element(name, parent, {0.5f, 0.5f}, {x, 0.f}, {300.f, 120.f});
    auto& tab = rect.gameObject().AddComponent<ShopTabTavrin>();
    tab.tabBGImage = &AddImage(rect, "UI/RoundedRect", Color(1.f));
    rect.gameObject().AddComponent<engine::ui::Button>();
    // The two looks differ in height, 136 against 116, and the caption offsets below shift the
    // text by 8 units between the selected and the idle state.
    tab.tabSprites = {engine::ui::Sprite{"UI/ButtonBlue", {300.f, 136.f}},
                      engine::ui::Sprite{"UI/RoundedRect", {300.f, 116.f}}};
    engine::ui::Text& text = Label(rect, caption, 58, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 110.f});
    text.SetColor(kInk);
    tab.myText = &text;
    tab.selectedCaption = {0.f, 6.f, 0.f};
    tab.idleCaption = {0.f, -2.f, 0.f};
    tab.shopData = engine::Resources::Load<ListShopDataTavrin>("Data/" + list);
    return tab;
}

// The stage the preview camera films: the body facing the camera, the pet beside it.
void BuildStage(GameObject& root, ShopGUITavrin& shop)
{
    engine::World& world = root.world();
    // Created without a parent, so the screen's slide does not move it. The shop reaches it
    // through previewStage.
    GameObject& stage = world.CreateGameObject("ShopPreview");
    stage.transform().SetPosition(kStagePosition);
    GameObject& eye = world.CreateGameObject("PreviewCamera", &stage.transform());
    // The body stands in the upper part of the picture, where the shop leaves its window open.
    eye.transform().SetLocalPosition({0.f, 1.f, -7.9f});
    // Looking down 18.3 degrees from 7.9 units away, the view's centre drops 7.9 * tan(18.3) = 2.6
    // units and passes about 1.6 below the body's origin, which lifts the body into the upper part
    // of the picture.
    eye.transform().SetLocalEulerAngles({18.3f, 0.f, 0.f});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetDepth(5.f);
    camera.SetNearClipPlane(0.5f);
    camera.SetFarClipPlane(30.f);
    camera.SetBackgroundColor({0.55f, 0.72f, 0.95f, 1.f});
    GameObject& body = world.Instantiate(*CharacterTemplates::HumanFullBody(), &stage.transform());
    body.transform().SetLocalPosition({-0.25f, 0.f, 0.f});
    // A yaw of 180 would face the camera squarely. The body at 160 and the pet at 200 are each
    // turned 20 degrees towards the other.
    body.transform().SetLocalEulerAngles({0.f, 160.f, 0.f});
    if (auto* model = body.GetComponent<CharacterFullBodyModelTavrin>()) shop.hatParent = model->hatParent;
    // "Body" is the child name BuildModel gives the mesh. Without it the shop's renderer pointer
    // is left as it was.
    if (engine::Transform* mesh = body.transform().Find("Body"))
        shop.playerMeshRenderer = mesh->gameObject().GetComponent<engine::MeshRenderer>();
    GameObject& pet = world.CreateGameObject("PetParent", &stage.transform());
    pet.transform().SetLocalPosition({0.95f, 0.f, -0.4f});
    pet.transform().SetLocalEulerAngles({0.f, 200.f, 0.f});
    shop.petParent = &pet.transform();
    shop.previewStage = &stage;
    // Switched off last, camera included, so the preview is not drawn until the stage is
    // activated.
    stage.SetActive(false);
}

}  // namespace

void BuildShop(GameObject& object)
{
    auto& shop = Root<ShopGUITavrin>(object);
    RectTransform& content =
        SlidingContent(object, shop, SlideAnimDirection::Right, SlideAnimDirection::Right);

    // Top takes 8% of the height and Bottom 56%, which leaves 36%, about 691 reference units, for
    // the preview.
    RectTransform& top = Area("Top", content, {0.f, 0.92f}, {1.f, 1.f});
    AddImage(top, nullptr, Color(0.2f, 0.33f, 0.62f, 1.f));
    shop.backButton = &MakeButton("BackButton", top, {0.f, 0.5f}, {150.f, 0.f}, {240.f, 120.f}, "Back",
                                  "UI/ButtonBlue", 56);
    Caption(top, "Shop", 96, {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 140.f});
    CoinBar(top, {1.f, 0.5f}, {-200.f, 0.f});

    // The window between Top and Bottom stays open: the preview camera's picture shows through.
    RectTransform& bottom = Area("Bottom", content, {0.f, 0.f}, {1.f, 0.56f});
    AddImage(bottom, "UI/Panel", Color(1.f));

    // Hung from the panel's top edge and raised 90 units, so the buttons float over the preview
    // instead of taking room from the grid.
    RectTransform& actions = Element("Actions", bottom, {0.5f, 1.f}, {0.f, 90.f}, {1000.f, 150.f});
    engine::ui::Button& buy =
        MakeButton("BuyButton", actions, {0.5f, 0.5f}, {-170.f, 0.f}, {320.f, 140.f}, "", "UI/ButtonGreen");
    RectTransform& buyRect = Rect(buy.gameObject());
    AddImage(Element("Coin", buyRect, {0.f, 0.5f}, {70.f, 4.f}, {80.f, 80.f}), "UI/Coin", Color(1.f), false);
    // The price is a second text beside the button's own empty caption, so its pointer is taken
    // here and not searched for.
    shop.priceText = &Caption(buyRect, "0", 60, {0.5f, 0.5f}, {40.f, 6.f}, {200.f, 120.f});
    shop.buyButton = &buy;
    engine::ui::Button& watch = MakeButton("WatchButton", actions, {0.5f, 0.5f}, {200.f, 0.f}, {380.f, 140.f},
                                           "Get 0/0", "UI/ButtonBlue", 56);
    shop.watchNumText = watch.gameObject().GetComponentInChildren<engine::ui::Text>();
    shop.watchButton = &watch;
    // Centred at 520 wide, it covers the middle of the row where the buy and watch buttons stand,
    // so it cannot be shown together with them without overlapping.
    shop.openSpinButton = &MakeButton("SpinButton", actions, {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 140.f},
                                      "Win it: spin", "UI/ButtonPurple", 56);

    RectTransform& tabs = Element("Tabs", bottom, {0.5f, 1.f}, {0.f, -95.f}, {1000.f, 140.f});
    shop.tabs.emplace_back(&AddTab(tabs, "SkinTab", "Skins", "ListSkin", -330.f));
    shop.tabs.emplace_back(&AddTab(tabs, "HatTab", "Hats", "ListHat", 0.f));
    shop.tabs.emplace_back(&AddTab(tabs, "PetTab", "Pets", "ListPet", 330.f));

    RectTransform& viewport = Area("Grid", bottom, {0.f, 0.f}, {1.f, 1.f});
    // Two rows of cells above the banner's strip at the bottom.
    viewport.SetOffsetMin({20.f, 185.f});
    // A negative maximum offset moves the edge inwards: the grid starts 175 units below the
    // panel's top, just under the tab row.
    viewport.SetOffsetMax({-20.f, -175.f});
    // Invisible, yet it takes raycasts, so a drag that starts in a gap between cells still lands
    // on the viewport.
    AddImage(viewport, nullptr, Color(1.f, 1.f, 1.f, 0.f));
    viewport.gameObject().AddComponent<engine::ui::RectMask2D>();
    RectTransform& pages = Area("Pages", viewport, {0.f, 0.f}, {1.f, 1.f});
    auto& snap = viewport.gameObject().AddComponent<engine::ui::ScrollSnap>();
    snap.SetContent(&pages);
    shop.scrollSnapRect = &snap;
    shop.pageParent = &pages;
    // Kept inactive, so pages parked under it are not drawn.
    RectTransform& pool = Element("PagePool", content, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    pool.gameObject().SetActive(false);
    shop.pagePool = &pool;
    shop.pagePrefab = engine::MakePrefab("ShopPage", [](GameObject& page) { BuildPage(page); });
    shop.shopItemPrefab = engine::MakePrefab("ShopItem", [](GameObject& cell) { BuildCell(cell); });

    BuildStage(object, shop);
}

}  // namespace content::screens
