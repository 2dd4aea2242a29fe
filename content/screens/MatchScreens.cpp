#include "content/screens/MatchScreens.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Characters/HWJoyStickControllerTavrin.h"
#include "game/Scripts/Characters/RotationInputTavrin.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/GUI/HomeGUITavrin.h"
#include "game/Scripts/GUI/LoseGUITavrin.h"
#include "game/Scripts/GUI/PrizeGUITavrin.h"
#include "game/Scripts/GUI/ShowRoleGUITavrin.h"
#include "game/Scripts/GUI/WinGUITavrin.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

constexpr Vector2 kReference{1080.f, 1920.f};

RectTransform& Rect(GameObject& object)
{
    return static_cast<RectTransform&>(object.transform());
}

RectTransform& Element(const std::string& name, RectTransform& parent, Vector2 anchor, Vector2 position,
                       Vector2 size)
{
    GameObject& object = parent.gameObject().world().CreateGameObjectWith<RectTransform>(name, &parent);
    RectTransform& rect = Rect(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Stretched over a part of its parent given in anchors.
RectTransform& Area(const std::string& name, RectTransform& parent, Vector2 min, Vector2 max)
{
    GameObject& object = parent.gameObject().world().CreateGameObjectWith<RectTransform>(name, &parent);
    RectTransform& rect = Rect(object);
    rect.SetAnchors(min, max);
    rect.SetSizeDelta({0.f, 0.f});
    return rect;
}

engine::ui::Image& AddImage(RectTransform& rect, const char* sprite, Color color, bool raycast = true)
{
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    if (sprite) image.SetSprite(engine::ui::Sprite{sprite, rect.sizeDelta()});
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

engine::ui::Text& Label(RectTransform& parent, const std::string& text, int size,
                        Vector2 anchor = {0.5f, 0.5f}, Vector2 position = {0.f, 0.f},
                        Vector2 box = {1000.f, 200.f})
{
    RectTransform& rect = Element("Text", parent, anchor, position, box);
    auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

engine::ui::Button& MakeButton(const std::string& name, RectTransform& parent, Vector2 anchor,
                               Vector2 position, Vector2 size, const std::string& text,
                               const char* sprite = "UI/Button")
{
    RectTransform& rect = Element(name, parent, anchor, position, size);
    AddImage(rect, sprite, Color(1.f));
    Label(rect, text, 64, {0.5f, 0.5f}, {0.f, 6.f}, size);
    return rect.gameObject().AddComponent<engine::ui::Button>();
}

// A screen's root: a full-screen canvas with its screen component.
template <class Screen>
Screen& Root(GameObject& root)
{
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.SetReferenceResolution(kReference);
    return root.AddComponent<Screen>();
}

// A dimmed backdrop that also keeps taps from reaching what lies below.
RectTransform& Backdrop(RectTransform& root, float alpha)
{
    RectTransform& shade = Area("Backdrop", root, {0.f, 0.f}, {1.f, 1.f});
    AddImage(shade, nullptr, Color(0.05f, 0.06f, 0.12f, alpha));
    return shade;
}

RectTransform& Card(RectTransform& root, Vector2 size)
{
    RectTransform& card = Element("Card", root, {0.5f, 0.5f}, {0.f, 0.f}, size);
    AddImage(card, "UI/Panel", Color(1.f));
    return card;
}

void BuildHome(GameObject& object)
{
    auto& screen = Root<HomeGUITavrin>(object);
    RectTransform& root = Rect(object);
    screen.levelText = &Label(root, "Level 1", 110, {0.5f, 1.f}, {0.f, -260.f});
    Label(root, "Tavrin", 150, {0.5f, 1.f}, {0.f, -110.f});
    screen.seekerButton = &MakeButton("SeekerButton", root, {0.5f, 0.f}, {-250.f, 330.f}, {440.f, 170.f},
                                      "Seeker", "UI/ButtonBlue");
    screen.hiderButton =
        &MakeButton("HiderButton", root, {0.5f, 0.f}, {250.f, 330.f}, {440.f, 170.f}, "Hider");
    screen.playButton = &MakeButton("PlayButton", root, {0.5f, 0.f}, {0.f, 330.f}, {560.f, 180.f}, "Play");
}

void BuildShowRole(GameObject& object)
{
    auto& screen = Root<ShowRoleGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.55f);
    RectTransform& card = Card(root, {860.f, 560.f});
    screen.roleNameText = &Label(card, "", 96, {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 500.f});
}

void BuildGamePlay(GameObject& object)
{
    auto& screen = Root<GamePlayGUITavrin>(object);
    RectTransform& root = Rect(object);
    RectTransform& below = Area("Below", root, {0.f, 0.f}, {1.f, 1.f});

    // Aiming: a drag anywhere not taken by the joystick or a button.
    RectTransform& aim = Area("AimArea", root, {0.f, 0.f}, {1.f, 1.f});
    AddImage(aim, nullptr, Color(1.f, 1.f, 1.f, 0.f));
    auto& rotation = aim.gameObject().AddComponent<RotationInputTavrin>();
    RectTransform& crosshair = Element("Crosshair", below, {0.5f, 0.5f}, {0.f, 0.f}, {36.f, 36.f});
    AddImage(crosshair, "UI/Circle", Color(1.f, 1.f, 1.f, 0.8f), false);

    // Walking: the lower left; the stick shows under the finger.
    RectTransform& area = Area("JoystickArea", root, {0.f, 0.f}, {0.5f, 0.45f});
    AddImage(area, nullptr, Color(1.f, 1.f, 1.f, 0.f));
    RectTransform& stick = Element("JoyStickMain", area, {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
    AddImage(stick, "UI/JoystickRing", Color(1.f), false);
    RectTransform& knob = Element("Handle", stick, {0.5f, 0.5f}, {0.f, 0.f}, {130.f, 130.f});
    AddImage(knob, "UI/JoystickKnob", Color(1.f), false);
    auto& joystick = stick.gameObject().AddComponent<engine::ui::Joystick>();
    joystick.SetHandle(&knob);
    joystick.SetFloating(false);
    joystick.SetDeadZone(0.05f);
    auto& controller = area.gameObject().AddComponent<HWJoyStickControllerTavrin>();
    controller.JoyStickMain = &stick.gameObject();
    const std::pair<const char*, Vector2> arrows[] = {
        {"Top", {0.f, 190.f}}, {"Right", {190.f, 0.f}}, {"Left", {-190.f, 0.f}}, {"Bot", {0.f, -190.f}}};
    GameObject* indicators[4] = {};
    for (int i = 0; i < 4; ++i) {
        RectTransform& arrow = Element(arrows[i].first, stick, {0.5f, 0.5f}, arrows[i].second, {70.f, 70.f});
        arrow.SetLocalEulerAngles({0.f, 0.f, -90.f * static_cast<float>(i)});
        AddImage(arrow, "UI/Arrow", Color(1.f, 1.f, 1.f, 0.9f), false);
        indicators[i] = &arrow.gameObject();
    }
    controller.Top = indicators[0];
    controller.Right = indicators[1];
    controller.Left = indicators[2];
    controller.Bot = indicators[3];

    // The packs, for a hider.
    RectTransform& packs = Area("PackGroup", root, {0.5f, 0.f}, {1.f, 0.45f});
    screen.packGroup = &packs.gameObject();
    screen.packLeftButton =
        &MakeButton("PackLeftButton", packs, {1.f, 0.f}, {-360.f, 300.f}, {190.f, 190.f}, "Q", "UI/Circle");
    screen.packRightButton =
        &MakeButton("PackRightButton", packs, {1.f, 0.f}, {-140.f, 420.f}, {190.f, 190.f}, "E", "UI/Circle");

    RectTransform& timer = Element("Timer", root, {0.5f, 1.f}, {0.f, -90.f}, {340.f, 120.f});
    AddImage(timer, "UI/RoundedRect", Color(0.f, 0.f, 0.f, 0.45f), false);
    screen.timerText = &Label(timer, "00:00", 80, {0.5f, 0.5f}, {0.f, 0.f}, {340.f, 120.f});

    RectTransform& upper = Area("Upper", root, {0.f, 0.f}, {1.f, 1.f});
    rotation.target = &crosshair;
    rotation.belowTrans = &below;
    rotation.upperTrans = &upper;
}

void BuildWin(GameObject& object)
{
    auto& screen = Root<WinGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.45f);
    RectTransform& card = Card(root, {860.f, 700.f});
    Label(card, "You win!", 120, {0.5f, 1.f}, {0.f, -170.f});
    screen.nextButton = &MakeButton("NextButton", card, {0.5f, 0.f}, {0.f, 160.f}, {520.f, 170.f}, "Next");
}

void BuildLose(GameObject& object)
{
    auto& screen = Root<LoseGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.55f);
    RectTransform& card = Card(root, {860.f, 820.f});
    Label(card, "You lose", 120, {0.5f, 1.f}, {0.f, -170.f});
    screen.reviveButton = &MakeButton("ReviveButton", card, {0.5f, 0.f}, {0.f, 350.f}, {520.f, 170.f},
                                      "Revive", "UI/ButtonBlue");
    screen.homeButton = &MakeButton("HomeButton", card, {0.5f, 0.f}, {0.f, 140.f}, {520.f, 170.f}, "Home");
}

void BuildPrize(GameObject& object)
{
    auto& screen = Root<PrizeGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.6f);
    RectTransform& card = Card(root, {860.f, 700.f});
    Label(card, "Prize board", 100, {0.5f, 1.f}, {0.f, -170.f});
    screen.doneButton = &MakeButton("DoneButton", card, {0.5f, 0.f}, {0.f, 160.f}, {520.f, 170.f}, "Done");
}

void Register(const std::string& name, void (*build)(GameObject&))
{
    engine::Resources::Register<engine::Prefab>(
        "GUI/" + name,
        std::make_shared<engine::Prefab>(engine::Prefab{name, [build](GameObject& root) { build(root); }}));
}

}  // namespace

void RegisterMatchScreens()
{
    Register(GUINamesTavrin::Home, &BuildHome);
    Register(GUINamesTavrin::ShowRole, &BuildShowRole);
    Register(GUINamesTavrin::GamePlay, &BuildGamePlay);
    Register(GUINamesTavrin::Win, &BuildWin);
    Register(GUINamesTavrin::Lose, &BuildLose);
    Register(GUINamesTavrin::Prize, &BuildPrize);
}

}  // namespace content
