/*
 * Builds the screens around a match as trees of UI objects and hands their buttons, labels and
 * images to the screen component on the root. The builders are stored by name in
 * RegisterMetaScreens, which must therefore run before a screen is looked up by that name. The
 * loading view takes another way: AddLoadingView creates it at once in the given world. Layout
 * comes from the shared ScreenKit helpers, while the game components supply the behaviour and
 * depend on the references filled in here.
 */
#include "content/screens/MetaScreens.h"

#include <memory>
#include <string>

#include "content/art/SoundBank.h"
#include "content/screens/LuckySpinScreens.h"
#include "content/screens/PrizeScreen.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ShopScreen.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/Animation/SlideAnim.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/GUI/HomeGUITavrin.h"
#include "game/Scripts/GUI/LoadingGUITavrin.h"
#include "game/Scripts/GUI/PauseGUITavrin.h"
#include "game/Scripts/GUI/QuitGUITavrin.h"
#include "game/Scripts/GUI/RateGUITavrin.h"
#include "game/Scripts/GUI/SettingButtonTavrin.h"
#include "game/Scripts/GUI/SettingGUITavrin.h"
#include "game/Scripts/GUI/StarButtonTavrin.h"

namespace content {

namespace {

using namespace content::screens;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// Adds one settings row under the card. The whole row is the button, not just the switch picture,
// so a tap on the label side counts too; type tells the component which setting it stands for.
void AddSwitch(RectTransform& card, const std::string& name, SettingType type, float y)
{
    RectTransform& row = Element(name, card, {0.5f, 1.f}, {0.f, y}, {760.f, 170.f});
    AddImage(row, "UI/RoundedRect", Color(0.93f, 0.95f, 1.f, 1.f));
    auto& button = row.gameObject().AddComponent<engine::ui::Button>();
    (void)button;
    auto& toggle = row.gameObject().AddComponent<SettingButtonTavrin>();
    toggle.type = type;
    // The order matters to whoever indexes this list: the "on" picture is entry 0 and "off" is
    // entry 1, the reverse of the empty-then-filled order used for stars and keys.
    toggle.sprites = {engine::ui::Sprite{"UI/ToggleOn", {200.f, 110.f}},
                      engine::ui::Sprite{"UI/ToggleOff", {200.f, 110.f}}};
    // The text starts empty because its wording belongs to the toggle, which receives the label as
    // displayText below.
    engine::ui::Text& label = Label(row, "", 64, {0.f, 0.5f}, {250.f, 0.f}, {460.f, 150.f});
    label.SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    label.SetColor(kInk);
    toggle.displayText = &label;
    RectTransform& knob = Element("Switch", row, {1.f, 0.5f}, {-130.f, 0.f}, {200.f, 110.f});
    // With raycast off, the picture leaves the tap to the row behind it, which carries the button.
    toggle.mainImage = &AddImage(knob, "UI/ToggleOn", Color(1.f), false);
}

void BuildSetting(GameObject& object)
{
    auto& screen = Root<SettingGUITavrin>(object);
    Backdrop(Rect(object), 0.55f);
    // The backdrop is attached to the root and the card to this content area, so the slide moves
    // the card while the shade stays in place.
    RectTransform& content =
        SlidingContent(object, screen, SlideAnimDirection::Right, SlideAnimDirection::Right);
    RectTransform& card = Card(content, {900.f, 1300.f}, {0.f, 60.f});
    Caption(card, "Settings", 110, {0.5f, 1.f}, {0.f, -120.f}, {800.f, 160.f});
    // Rows are 170 high and placed 190 apart, which leaves a gap of 20; a further row would go at
    // -860.
    AddSwitch(card, "SfxSwitch", SettingType::Sfx, -290.f);
    AddSwitch(card, "MusicSwitch", SettingType::Music, -480.f);
    AddSwitch(card, "VibrateSwitch", SettingType::Vibrate, -670.f);
    screen.rateUsButon = &MakeButton("RateButton", card, {0.5f, 0.f}, {0.f, 330.f}, {600.f, 160.f}, "Rate us",
                                     "UI/ButtonBlue");
    screen.backButton = &MakeButton("BackButton", card, {0.5f, 0.f}, {0.f, 140.f}, {600.f, 160.f}, "Back");
}

void BuildRate(GameObject& object)
{
    // There is no SlidingContent here, so no slide is attached; the card itself is handed to the
    // screen as mainPopup instead.
    auto& screen = Root<RateGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.6f);
    RectTransform& card = Card(root, {940.f, 820.f});
    screen.mainPopup = &card;
    Caption(card, "Enjoying Tavrin?", 90, {0.5f, 1.f}, {0.f, -140.f}, {880.f, 160.f});
    Caption(card, "Tap a star to rate us", 56, {0.5f, 1.f}, {0.f, -270.f}, {880.f, 100.f},
            Color(1.f, 1.f, 1.f, 0.85f));
    // Entry 0 is the empty star and entry 1 the filled one. The images below start with the same
    // empty sprite, so the two must be changed together.
    screen.starSprites = {engine::ui::Sprite{"UI/StarEmpty", {150.f, 150.f}},
                          engine::ui::Sprite{"UI/Star", {150.f, 150.f}}};
    for (int i = 0; i < 5; ++i) {
        // Subtracting 2 centres the five stars: i = 0 gives x = -330, i = 2 gives 0 and i = 4
        // gives 330. The pitch of 165 leaves 15 between stars 150 wide.
        RectTransform& rect = Element("Star" + std::to_string(i + 1), card, {0.5f, 0.5f},
                                      {(i - 2) * 165.f, -20.f}, {150.f, 150.f});
        auto& image = AddImage(rect, "UI/StarEmpty", Color(1.f));
        rect.gameObject().AddComponent<engine::ui::Button>();
        auto& star = rect.gameObject().AddComponent<StarButtonTavrin>();
        star.starImage = &image;
        // Stars are added from left to right, so a star's index in the list is one less than the
        // number in its name.
        screen.stars.emplace_back(&star);
    }
    screen.refuseButton = &MakeButton("RefuseButton", card, {0.5f, 0.f}, {0.f, 130.f}, {520.f, 150.f},
                                      "Not now", "UI/ButtonBlue");
}

// One upgrade card: its caption, the level, and the coin and advertisement buttons in one place.
void AddUpgrade(RectTransform& parent, const std::string& name, const std::string& caption, float x,
                engine::Ref<engine::ui::Text>& level, engine::Ref<engine::ui::Text>& price,
                engine::Ref<engine::ui::Button>& coins, engine::Ref<engine::ui::Button>& ads)
{
    // The four reference parameters are outputs: they are bound to the new label, price and
    // buttons, so one helper can fill either the speed or the attack fields of the home screen.
    RectTransform& card = Element(name, parent, {0.5f, 0.5f}, {x, 0.f}, {440.f, 330.f});
    AddImage(card, "UI/Panel", Color(1.f), false);
    Caption(card, caption, 60, {0.5f, 1.f}, {0.f, -60.f}, {420.f, 90.f});
    level = &Caption(card, "Lv1", 72, {0.5f, 1.f}, {0.f, -140.f}, {420.f, 90.f});
    engine::ui::Button& buy =
        MakeButton("CoinButton", card, {0.5f, 0.f}, {0.f, 85.f}, {340.f, 130.f}, "", "UI/ButtonGreen");
    // The coin icon and the price are children of the coin button, so they disappear with it when
    // the advertisement button takes its place.
    RectTransform& buyRect = Rect(buy.gameObject());
    AddImage(Element("Coin", buyRect, {0.f, 0.5f}, {70.f, 4.f}, {76.f, 76.f}), "UI/Coin", Color(1.f), false);
    price = &Caption(buyRect, "100", 60, {0.5f, 0.5f}, {36.f, 6.f}, {220.f, 110.f});
    coins = &buy;
    // It has the coin button's anchor, position and size and is created after it, so it covers
    // that button while both are active. Its caption is fixed and needs no price reference.
    ads = &MakeButton("AdsButton", card, {0.5f, 0.f}, {0.f, 85.f}, {340.f, 130.f}, "Free (ad)",
                      "UI/ButtonBlue", 56);
}

// Fills HomeGUITavrin with the full home screen. The component is the same one the plain version
// in MatchScreens uses, but here the key, spin, shop, setting and upgrade fields are bound, and
// the role buttons are not.
void BuildHome(GameObject& object)
{
    auto& home = Root<HomeGUITavrin>(object);
    RectTransform& root = Rect(object);
    // No backdrop: the map's overview is the home screen's background.
    home.settingButton =
        &MakeButton("SettingButton", root, {0.f, 1.f}, {110.f, -110.f}, {140.f, 140.f}, "", "UI/ButtonBlue");
    // The gear is a child of the button with raycast off, so it is decoration and the button's own
    // image receives the tap.
    AddImage(Element("Gear", Rect(home.settingButton->gameObject()), {0.5f, 0.5f}, {0.f, 4.f}, {96.f, 96.f}),
             "UI/Gear", Color(1.f), false);
    CoinBar(root, {1.f, 1.f}, {-200.f, -110.f});
    Caption(root, "Tavrin", 150, {0.5f, 1.f}, {0.f, -270.f}, {1000.f, 200.f});
    home.levelText = &Caption(root, "Level 1", 100, {0.5f, 1.f}, {0.f, -420.f}, {1000.f, 140.f});
    RectTransform& keys = Element("Keys", root, {0.5f, 1.f}, {0.f, -540.f}, {420.f, 110.f});
    AddImage(keys, "UI/RoundedRect", Color(0.1f, 0.12f, 0.25f, 0.6f), false);
    // Empty key first, held key second. All three icons below start as empty, matching entry 0,
    // until the screen sets them from the real count.
    home.keySprites = {engine::ui::Sprite{"UI/KeyEmpty", {90.f, 90.f}},
                       engine::ui::Sprite{"UI/Key", {90.f, 90.f}}};
    for (int i = 0; i < 3; ++i) {
        // Subtracting 1 centres three keys at x = -120, 0 and 120. The order in keyIcons runs from
        // left to right.
        RectTransform& key =
            Element("Key" + std::to_string(i + 1), keys, {0.5f, 0.5f}, {(i - 1) * 120.f, 0.f}, {90.f, 90.f});
        home.keyIcons.emplace_back(&AddImage(key, "UI/KeyEmpty", Color(1.f), false));
    }
    home.spinButton = &MakeButton("SpinButton", root, {0.f, 0.5f}, {140.f, 120.f}, {220.f, 220.f}, "Spin",
                                  "UI/ButtonPurple", 56);
    home.shopButton = &MakeButton("ShopButton", root, {1.f, 0.5f}, {-140.f, 120.f}, {220.f, 220.f}, "Shop",
                                  "UI/ButtonGreen", 56);

    RectTransform& upgrades = Element("Upgrades", root, {0.5f, 0.f}, {0.f, 660.f}, {1000.f, 340.f});
    // Cards are 440 wide and centred 240 to either side, so they cover -460 to -20 and 20 to 460.
    // That leaves 40 between them and fits the 1000 wide strip.
    AddUpgrade(upgrades, "MoveSpeed", "Speed", -240.f, home.moveSpeedLvText, home.moveSpeedPriceText,
               home.upgradeMoveSpeedButton, home.upgradeMoveSpeedWithAdsButton);
    AddUpgrade(upgrades, "AttackSpeed", "Attack", 240.f, home.attackSpeedLvText, home.attackSpeedPriceText,
               home.upgradeAttackSpeedButton, home.upgradeAttackSpeedWithAdsButton);

    home.playButton =
        &MakeButton("PlayButton", root, {0.5f, 0.f}, {0.f, 300.f}, {600.f, 200.f}, "Play", "UI/Button", 90);
    // Calling front() on an empty container is undefined, so an empty music list gives a null clip
    // instead. The choice is made when the screen is built; music added to the bank later does not
    // change it.
    home.bgAudioClip = SoundBank::Get().music.empty() ? nullptr : SoundBank::Get().music.front();
}

void BuildPause(GameObject& object)
{
    auto& pause = Root<PauseGUITavrin>(object);
    Backdrop(Rect(object), 0.55f);
    // The same direction is passed for opening and closing, and the helper also stores the slide
    // in the screen's anim field.
    RectTransform& content = SlidingContent(object, pause, SlideAnimDirection::Up, SlideAnimDirection::Up);
    RectTransform& card = Card(content, {860.f, 760.f});
    Caption(card, "Paused", 120, {0.5f, 1.f}, {0.f, -150.f}, {800.f, 180.f});
    pause.resumeButton = &MakeButton("ResumeButton", card, {0.5f, 0.f}, {0.f, 330.f}, {560.f, 170.f},
                                     "Resume", "UI/ButtonGreen");
    pause.homeButton =
        &MakeButton("HomeButton", card, {0.5f, 0.f}, {0.f, 130.f}, {560.f, 170.f}, "Home", "UI/ButtonBlue");
}

void BuildQuit(GameObject& object)
{
    auto& screen = Root<QuitGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.6f);
    RectTransform& card = Card(root, {880.f, 620.f});
    Caption(card, "Quit Tavrin?", 100, {0.5f, 1.f}, {0.f, -160.f}, {800.f, 160.f});
    // The two buttons are 360 wide at x = -210 and 210, so they cover -390 to -30 and 30 to 390,
    // with 60 between them to keep a tap from hitting the wrong one.
    screen.noButton =
        &MakeButton("NoButton", card, {0.5f, 0.f}, {-210.f, 150.f}, {360.f, 160.f}, "Stay", "UI/ButtonBlue");
    screen.yesButton = &MakeButton("YesButton", card, {0.5f, 0.f}, {210.f, 150.f}, {360.f, 160.f}, "Quit");
}

}  // namespace

void RegisterMetaScreens()
{
    RegisterScreen(GUINamesTavrin::Home, &BuildHome);
    RegisterScreen(GUINamesTavrin::Pause, &BuildPause);
    RegisterScreen(GUINamesTavrin::Setting, &BuildSetting);
    RegisterScreen(GUINamesTavrin::Rate, &BuildRate);
    RegisterScreen(GUINamesTavrin::Quit, &BuildQuit);
    // These four builders live in other files but have the same signature as the local ones, so
    // they register in the same way.
    RegisterScreen(GUINamesTavrin::Shop, &screens::BuildShop);
    RegisterScreen(GUINamesTavrin::LuckySpin, &screens::BuildLuckySpin);
    RegisterScreen(GUINamesTavrin::SpinReward, &screens::BuildSpinReward);
    RegisterScreen(GUINamesTavrin::Prize, &screens::BuildPrize);
}

// Builds the view straight into the world rather than through a stored template, so it needs no
// earlier registration. It therefore sets up its own canvas and reference resolution here.
void AddLoadingView(engine::World& world)
{
    GameObject& object = world.CreateGameObjectWith<RectTransform>(GUINamesTavrin::Loading);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.SetReferenceResolution(kReference);
    // Above every screen band (the advertisement overlay and banner stay above it): it covers the
    // first frames of everything.
    canvas.SetSortingOrder(10000);
    auto& loading = object.AddComponent<LoadingGUITavrin>();
    RectTransform& root = Rect(object);
    // The background is created first so that the logo, bar and texts, which come later under the
    // same root, are drawn in front of it.
    RectTransform& background = Area("Background", root, {0.f, 0.f}, {1.f, 1.f});
    // No image of the view takes a tap: once faded it must not stand in front of the home screen.
    loading.images.emplace_back(&AddImage(background, nullptr, Color(0.33f, 0.55f, 0.86f, 1.f), false));
    RectTransform& logo = Element("Logo", root, {0.5f, 0.5f}, {0.f, 260.f}, {420.f, 420.f});
    loading.images.emplace_back(&AddImage(logo, "UI/Ghost", Color(1.f), false));
    RectTransform& frame = Element("BarFrame", root, {0.5f, 0.f}, {0.f, 420.f}, {780.f, 90.f});
    loading.images.emplace_back(&AddImage(frame, "UI/RoundedRect", Color(0.1f, 0.13f, 0.28f, 1.f), false));
    // The fill is 30 smaller than its frame in both directions, so 15 of the dark frame shows on
    // each side.
    RectTransform& fill = Element("Bar", frame, {0.5f, 0.5f}, {0.f, 0.f}, {750.f, 60.f});
    // A plain bar: a filled sliced sprite would squeeze its rounded end into the fill edge.
    engine::ui::Image& bar = AddImage(fill, nullptr, Color(1.f, 0.8f, 0.2f, 1.f), false);
    // AddImage has already set the sliced type, so this has to come after it; the fill method and
    // amount matter just for the filled type.
    bar.SetType(engine::ui::Image::Type::Filled);
    bar.SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    // Starts empty, so no progress is shown before the component reports some.
    bar.SetFillAmount(0.f);
    loading.loadingProgress = &bar;
    // The bar is listed here as well as in loadingProgress, so that it fades together with the
    // other images instead of staying behind.
    loading.images.emplace_back(&bar);
    loading.texts.emplace_back(&Label(root, "Tavrin", 170, {0.5f, 0.5f}, {0.f, -80.f}));
    loading.texts.emplace_back(&Label(root, "Loading...", 56, {0.5f, 0.f}, {0.f, 520.f}, {780.f, 100.f}));
}

}  // namespace content
