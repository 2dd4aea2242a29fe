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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/GUI/HomeGUITavrin.h"
#include "game/Scripts/GUI/PrizeGUITavrin.h"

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
    Register(GUINamesTavrin::Prize, &BuildPrize);
}

}  // namespace content
