/*
 * Builds the lucky wheel's screen and the card that shows what was won. The wheel's face, its
 * spokes, the animation and the pointer are all derived from one slot count and from the angle at
 * which the animation stops, so picture and result agree. The slots themselves are not placed
 * here: the screen's script receives a prefab for one slot and the wheel as parent. As elsewhere,
 * the builders fill the scripts' fields with the elements they create.
 */
#include "content/screens/LuckySpinScreens.h"

#include <cmath>
#include <string>

#include "content/screens/ScreenKit.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Data/SpinRewardDataTavrin.h"
#include "game/Scripts/GUI/LuckySpinAnimTavrin.h"
#include "game/Scripts/GUI/LuckySpinGUITavrin.h"
#include "game/Scripts/GUI/SpinItemTavrin.h"
#include "game/Scripts/GUI/SpinRewardGUITavrin.h"
#include "game/Scripts/GUI/SpinRewardItemTavrin.h"

namespace content::screens {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// Diameter of the wheel in canvas units; rim, face, spokes and pointer are computed from it.
constexpr float kWheel = 800.f;
// Distance from the wheel's centre to the middle of a slot's content. The content is 220 high and
// so reaches from 155 to 375, exactly the edge of the inner face; a smaller wheel needs a smaller
// radius here.
constexpr float kSlotRadius = 265.f;
// The wheel's centre above the screen's.
constexpr float kWheelY = 210.f;

// The slot's root has no size and its content hangs 265 units above it. Turning the root therefore
// carries the content around the wheel, at the same distance for any angle.
void BuildSlot(GameObject& root)
{
    RectTransform& slot = Rect(root);
    slot.SetSizeDelta({0.f, 0.f});
    auto& item = root.AddComponent<SpinItemTavrin>();
    RectTransform& content = Element("Content", slot, {0.5f, 0.5f}, {0.f, kSlotRadius}, {200.f, 220.f});
    item.coinIcon = &AddImage(Element("Coin", content, {0.5f, 0.5f}, {0.f, 40.f}, {120.f, 120.f}), "UI/Coin",
                              Color(1.f), false);
    engine::ui::Text& amount = Label(content, "0", 60, {0.5f, 0.5f}, {0.f, -65.f}, {220.f, 80.f});
    amount.SetColor(kInk);
    item.quantity = &amount;
    // The skin's picture is centred over both coin and amount and covers them if all are shown;
    // the script holds each one separately.
    item.skinIcon = &AddImage(Element("Skin", content, {0.5f, 0.5f}, {0.f, 0.f}, {190.f, 190.f}), "UI/Ghost",
                              Color(1.f), false);
}

// The wheel's face: six coloured wedges drawn as spokes over a disc.
void BuildWheelFace(RectTransform& wheel, int slots)
{
    // The outer disc shows as a rim 25 units wide, because the inner one is 50 smaller in
    // diameter.
    AddImage(wheel, "UI/Circle", Color(0.98f, 0.86f, 0.45f, 1.f), false);
    RectTransform& inner = Element("Face", wheel, {0.5f, 0.5f}, {0.f, 0.f}, {kWheel - 50.f, kWheel - 50.f});
    AddImage(inner, "UI/Circle", Color(1.f, 0.97f, 0.9f, 1.f), false);
    // With zero slots the loop below does not run, so the face has no spokes and this value goes
    // unused.
    const float step = 360.f / static_cast<float>(slots);
    for (int i = 0; i < slots; ++i) {
        // Between two slots, which sit at step * i - 24 degrees.
        RectTransform& spoke =
            Element("Spoke" + std::to_string(i), wheel, {0.5f, 0.5f}, {0.f, 0.f}, {12.f, kWheel - 60.f});
        AddImage(spoke, nullptr, Color(0.9f, 0.55f, 0.2f, 1.f), false);
        // The pivot moves to the lower end, so the spoke turns about the wheel's centre and points
        // outwards. Its length is then halved to 370, which stops 5 units short of the inner
        // face's edge.
        spoke.SetPivot({0.5f, 0.f});
        // With six slots the step is 60: slots sit at -24, 36 and so on, and the first spoke at 6,
        // halfway between them.
        spoke.SetLocalEulerAngles({0.f, 0.f, step * static_cast<float>(i) - 24.f + step * 0.5f});
        spoke.SetSizeDelta({12.f, (kWheel - 60.f) * 0.5f});
    }
    // Added after the spokes to cover the place where they meet.
    AddImage(Element("Hub", wheel, {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f}), "UI/Circle",
             Color(0.9f, 0.55f, 0.2f, 1.f), false);
}

// One reward for reaching a number of spins. The same value names the object, is printed on it and
// goes to its script, so they cannot differ.
void AddMilestone(RectTransform& row, LuckySpinGUITavrin& spin, int value, const char* list, const char* id,
                  float x)
{
    RectTransform& rect =
        Element("Milestone" + std::to_string(value), row, {0.5f, 0.5f}, {x, 0.f}, {220.f, 220.f});
    auto& item = rect.gameObject().AddComponent<SpinRewardItemTavrin>();
    item.bgImage = &AddImage(rect, "UI/RoundedRect", Color(1.f));
    item.rewardButton = &rect.gameObject().AddComponent<engine::ui::Button>();
    item.bgSprites = {engine::ui::Sprite{"UI/ButtonGreen", {220.f, 220.f}},
                      engine::ui::Sprite{"UI/RoundedRect", {220.f, 220.f}}};
    item.icon = &AddImage(Element("Icon", rect, {0.5f, 0.5f}, {0.f, 18.f}, {150.f, 150.f}), "UI/Ghost",
                          Color(1.f), false);
    Label(rect, std::to_string(value), 48, {0.5f, 0.f}, {0.f, 30.f}, {200.f, 60.f}).SetColor(kInk);
    // If the list cannot be loaded, dataReward keeps its default, but the item still gets its
    // value and its link to the screen.
    if (auto records = engine::Resources::Load<ListShopDataTavrin>(std::string("Data/") + list))
        item.dataReward = records->Find(id);
    item.value = value;
    item.spinGUI = &spin;
}

}  // namespace

void BuildLuckySpin(GameObject& object)
{
    auto& spin = Root<LuckySpinGUITavrin>(object);
    // Everything below hangs from the returned content instead of the root, so it slides in and
    // out as one.
    RectTransform& content =
        SlidingContent(object, spin, SlideAnimDirection::Right, SlideAnimDirection::Right);
    AddImage(content, nullptr, Color(0.27f, 0.2f, 0.52f, 1.f));
    RectTransform& top = Area("Top", content, {0.f, 0.92f}, {1.f, 1.f});
    spin.backButton = &MakeButton("BackButton", top, {0.f, 0.5f}, {150.f, 0.f}, {240.f, 120.f}, "Back",
                                  "UI/ButtonBlue", 56);
    CoinBar(top, {1.f, 0.5f}, {-200.f, 0.f});
    Caption(content, "Lucky Spin", 100, {0.5f, 1.f}, {0.f, -220.f}, {900.f, 140.f});

    spin.rewardsData = engine::Resources::Load<SpinRewardDataTavrin>("Data/SpinRewardData");
    // Without reward data the wheel is drawn for six slots. The same count goes to the face and to
    // the animation; if they differed, the wheel would stop off the slots.
    const int slots = spin.rewardsData ? static_cast<int>(spin.rewardsData->ListReward.size()) : 6;
    RectTransform& wheel = Element("Wheel", content, {0.5f, 0.5f}, {0.f, kWheelY}, {kWheel, kWheel});
    BuildWheelFace(wheel, slots);
    spin.spinItemParent = &wheel;
    spin.spinItemPrefab = engine::MakePrefab("SpinItem", [](GameObject& slot) { BuildSlot(slot); });
    auto& anim = wheel.gameObject().AddComponent<LuckySpinAnimTavrin>();
    anim.Spinner = &wheel;
    anim.itemCount = slots;
    spin.spinner = &anim;
    // The won slot stops at delta - 24 degrees on the screen: the pointer stands there, at the rim.
    const float pointerAngle = anim.delta - 24.f;
    // The angle runs counterclockwise from straight up, hence the minus before the sine. At 36
    // degrees and a rim of 430 the pointer is 253 left of the wheel's centre and 348 above it.
    const float radians = pointerAngle * 3.14159265f / 180.f;
    const float rim = kWheel * 0.5f + 30.f;
    RectTransform& pointer =
        Element("Pointer", content, {0.5f, 0.5f},
                {-std::sin(radians) * rim, kWheelY + std::cos(radians) * rim}, {120.f, 120.f});
    AddImage(pointer, "UI/Arrow", Color(1.f, 0.3f, 0.3f, 1.f), false);
    // The arrow turns along with its place, so it keeps the same attitude to the wheel's centre
    // whatever delta is.
    pointer.SetLocalEulerAngles({0.f, 0.f, pointerAngle - 90.f});

    // Everything below the wheel stays above the banner's strip at the bottom.
    RectTransform& buttons = Element("Buttons", content, {0.5f, 0.5f}, {0.f, -310.f}, {1000.f, 170.f});
    spin.freeSpinButton = &MakeButton("FreeSpinButton", buttons, {0.5f, 0.5f}, {-240.f, 0.f}, {440.f, 160.f},
                                      "Free spin", "UI/ButtonGreen");
    spin.watchToSpinButton = &MakeButton("WatchSpinButton", buttons, {0.5f, 0.5f}, {240.f, 0.f},
                                         {440.f, 160.f}, "Spin (ad)", "UI/ButtonBlue");
    // Same place and size as the free spin button and created after it, so the countdown covers
    // the button once it is switched on. It starts switched off.
    RectTransform& timer = Element("TimerGroup", buttons, {0.5f, 0.5f}, {-240.f, 0.f}, {440.f, 160.f});
    AddImage(timer, "UI/RoundedRect", Color(0.1f, 0.12f, 0.25f, 0.8f), false);
    Caption(timer, "Next free spin", 40, {0.5f, 0.5f}, {0.f, 40.f}, {440.f, 60.f});
    spin.timerText = &Caption(timer, "02:00:00", 64, {0.5f, 0.5f}, {0.f, -25.f}, {440.f, 80.f});
    spin.timerGroup = &timer.gameObject();
    timer.gameObject().SetActive(false);

    RectTransform& progress = Element("Progress", content, {0.5f, 0.f}, {0.f, 450.f}, {900.f, 50.f});
    AddImage(progress, "UI/RoundedRect", Color(0.1f, 0.12f, 0.25f, 0.8f), false);
    // Both horizontal anchors are 0, so the fill starts with no width; the slider widens it. The
    // slider is not interactable, as it only displays progress.
    RectTransform& fill = Area("Fill", progress, {0.f, 0.f}, {0.f, 1.f});
    AddImage(fill, "UI/RoundedRect", Color(1.f, 0.8f, 0.2f, 1.f), false);
    auto& slider = progress.gameObject().AddComponent<engine::ui::Slider>();
    slider.SetFillRect(&fill);
    slider.SetInteractable(false);
    spin.progressSlider = &slider;
    Caption(content, "Spins", 48, {0.5f, 0.f}, {-330.f, 515.f}, {300.f, 60.f});
    spin.progressText = &Caption(content, "0", 48, {0.5f, 0.f}, {330.f, 515.f}, {300.f, 60.f});

    // The three items are spaced evenly, 80 units apart, not in proportion to 5, 10 and 20, so
    // they do not mark points on the bar above.
    RectTransform& milestones = Element("Milestones", content, {0.5f, 0.f}, {0.f, 295.f}, {900.f, 230.f});
    AddMilestone(milestones, spin, 5, "ListSkin", "Ronin", -300.f);
    AddMilestone(milestones, spin, 10, "ListHat", "Wizard", 0.f);
    AddMilestone(milestones, spin, 20, "ListSkin", "Mecha", 300.f);
}

// The icon and the coin group share one place and size, so the script has to choose which of them
// is seen. The text starts empty.
void BuildSpinReward(GameObject& object)
{
    auto& reward = Root<SpinRewardGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.6f);
    RectTransform& card = Card(root, {860.f, 900.f});
    Caption(card, "You won!", 100, {0.5f, 1.f}, {0.f, -130.f}, {800.f, 160.f});
    reward.rewardIcon = &AddImage(Element("Icon", card, {0.5f, 0.5f}, {0.f, 60.f}, {320.f, 320.f}),
                                  "UI/Ghost", Color(1.f), false);
    RectTransform& coins = Element("CoinGroup", card, {0.5f, 0.5f}, {0.f, 60.f}, {320.f, 320.f});
    AddImage(coins, "UI/Coin", Color(1.f), false);
    reward.coinGroup = &coins.gameObject();
    engine::ui::Text& text = Caption(card, "", 80, {0.5f, 0.f}, {0.f, 300.f}, {800.f, 120.f});
    reward.rewardText = &text;
    reward.claimButton = &MakeButton("ClaimButton", card, {0.5f, 0.f}, {0.f, 140.f}, {480.f, 160.f}, "Claim",
                                     "UI/ButtonGreen");
}

}  // namespace content::screens
