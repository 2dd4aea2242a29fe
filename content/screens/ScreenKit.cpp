/*
 * Helpers that the screen builders share to create UI objects in code. Element and Area create and
 * place a child; the others add images, texts and buttons on top of these two, so placement rules
 * live in one spot. They return references to objects that belong to the world, not to the caller.
 * RegisterScreen stores a finished builder under the key by which the screen is found.
 */
#include "content/screens/ScreenKit.h"

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/Animation/SlideAnim.h"
#include "game/DorskExtension/GUI/BaseGUI.h"
#include "game/Scripts/GUI/CoinBarTavrin.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// The cast is unchecked, so the object must have been created with a RectTransform; a plain
// Transform here would be undefined behaviour.
RectTransform& Rect(GameObject& object)
{
    return static_cast<RectTransform&>(object.transform());
}

RectTransform& Element(const std::string& name, RectTransform& parent, Vector2 anchor, Vector2 position,
                       Vector2 size)
{
    GameObject& object = parent.gameObject().world().CreateGameObjectWith<RectTransform>(name, &parent);
    RectTransform& rect = Rect(object);
    // Both anchors are the same point, so the size delta is the element's full size and does not
    // depend on the parent's size.
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

RectTransform& Area(const std::string& name, RectTransform& parent, Vector2 min, Vector2 max)
{
    GameObject& object = parent.gameObject().world().CreateGameObjectWith<RectTransform>(name, &parent);
    RectTransform& rect = Rect(object);
    rect.SetAnchors(min, max);
    // With separate anchors the size comes from the parent: a zero delta makes the area fill
    // exactly the part between min and max, and it follows when the parent is resized.
    rect.SetSizeDelta({0.f, 0.f});
    return rect;
}

engine::ui::Image& AddImage(RectTransform& rect, const char* sprite, Color color, bool raycast)
{
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    // The sprite takes its size from the rect, so the rect must be sized before this call; in a
    // stretched area the delta is zero. A null sprite leaves a plain coloured rectangle.
    if (sprite) image.SetSprite(engine::ui::Sprite{sprite, rect.sizeDelta()});
    // Panels and buttons keep their corners at any size; a sprite without a border draws whole.
    image.SetType(engine::ui::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

engine::ui::Text& Label(RectTransform& parent, const std::string& text, int size, Vector2 anchor,
                        Vector2 position, Vector2 box)
{
    RectTransform& rect = Element("Text", parent, anchor, position, box);
    auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    // Texts never take the tap, so a caption on a button does not get in the way of the button.
    label.SetRaycastTarget(false);
    return label;
}

// Adds bold type and a dark outline to a Label, which keeps light text readable on coloured panels
// and over the map.
engine::ui::Text& Caption(RectTransform& parent, const std::string& text, int size, Vector2 anchor,
                          Vector2 position, Vector2 box, Color colour)
{
    engine::ui::Text& label = Label(parent, text, size, anchor, position, box);
    label.SetColor(colour);
    label.SetFontStyle(engine::ui::Text::FontStyle::Bold);
    auto& outline = label.gameObject().AddComponent<engine::ui::Outline>();
    outline.SetEffectColor(Color(0.06f, 0.08f, 0.18f, 1.f));
    outline.SetEffectDistance({3.f, -3.f});
    return label;
}

engine::ui::Button& MakeButton(const std::string& name, RectTransform& parent, Vector2 anchor,
                               Vector2 position, Vector2 size, const std::string& text, const char* sprite,
                               int fontSize)
{
    RectTransform& rect = Element(name, parent, anchor, position, size);
    // The image goes on the same object as the button, giving it an area that can be tapped. An
    // empty text creates no label, which leaves room for an icon or a price.
    AddImage(rect, sprite, Color(1.f));
    if (!text.empty()) Caption(rect, text, fontSize, {0.5f, 0.5f}, {0.f, 6.f}, size);
    return rect.gameObject().AddComponent<engine::ui::Button>();
}

// Must be called before the screen's other content, since later siblings are drawn over it. Its
// image has no sprite and covers the whole root.
RectTransform& Backdrop(RectTransform& root, float alpha)
{
    RectTransform& shade = Area("Backdrop", root, {0.f, 0.f}, {1.f, 1.f});
    AddImage(shade, nullptr, Color(0.05f, 0.06f, 0.12f, alpha));
    return shade;
}

RectTransform& Card(RectTransform& root, Vector2 size, Vector2 position)
{
    RectTransform& card = Element("Card", root, {0.5f, 0.5f}, position, size);
    AddImage(card, "UI/Panel", Color(1.f));
    return card;
}

RectTransform& CoinBar(RectTransform& parent, Vector2 anchor, Vector2 position)
{
    RectTransform& bar = Element("CoinBar", parent, anchor, position, {330.f, 110.f});
    AddImage(bar, "UI/RoundedRect", Color(0.1f, 0.12f, 0.25f, 0.75f), false);
    RectTransform& icon = Element("Coin", bar, {0.f, 0.5f}, {55.f, 0.f}, {96.f, 96.f});
    AddImage(icon, "UI/Coin", Color(1.f), false);
    // The text box is 220 wide and centred 210 from the left edge, so it starts at 100, just where
    // the icon (7 to 103) ends.
    engine::ui::Text& amount = Caption(bar, "0", 60, {0.f, 0.5f}, {210.f, 0.f}, {220.f, 100.f});
    amount.SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    bar.gameObject().AddComponent<CoinBarTavrin>().coinText = &amount;
    return bar;
}

// Creates a full-size area and a slide that moves it. The slide sits on the root but moves just
// the content, so whatever should slide must be parented to the returned area, not to the root.
RectTransform& SlidingContent(GameObject& root, DorskExtension::GUI::BaseGUI& screen, SlideAnimDirection from,
                              SlideAnimDirection to)
{
    RectTransform& content = Area("Content", Rect(root), {0.f, 0.f}, {1.f, 1.f});
    auto& slide = root.AddComponent<SlideAnim>();
    slide.rootMotion = &content;
    slide.openDirection = from;
    slide.closeDirection = to;
    slide.openEase = engine::Ease::OutCubic;
    slide.closeEase = engine::Ease::InCubic;
    slide.timeMove = 0.35f;
    // Without this link the screen would not know about the slide, even though the component is on
    // its root.
    screen.anim = &slide;
    return content;
}

void RegisterScreen(const std::string& name, void (*build)(GameObject&))
{
    // The function pointer is captured by value, so the prefab can run the builder long after this
    // call has returned. The name serves both as the prefab's name and, after "GUI/", as its key.
    engine::Resources::Register<engine::Prefab>(
        "GUI/" + name,
        std::make_shared<engine::Prefab>(engine::Prefab{name, [build](GameObject& root) { build(root); }}));
}

}  // namespace content::screens
