#include "content/screens/ScreenKit.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content::screens {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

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

RectTransform& Area(const std::string& name, RectTransform& parent, Vector2 min, Vector2 max)
{
    GameObject& object = parent.gameObject().world().CreateGameObjectWith<RectTransform>(name, &parent);
    RectTransform& rect = Rect(object);
    rect.SetAnchors(min, max);
    rect.SetSizeDelta({0.f, 0.f});
    return rect;
}

engine::ui::Image& AddImage(RectTransform& rect, const char* sprite, Color color, bool raycast)
{
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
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
    label.SetRaycastTarget(false);
    return label;
}

engine::ui::Button& MakeButton(const std::string& name, RectTransform& parent, Vector2 anchor,
                               Vector2 position, Vector2 size, const std::string& text, const char* sprite,
                               int fontSize)
{
    RectTransform& rect = Element(name, parent, anchor, position, size);
    AddImage(rect, sprite, Color(1.f));
    if (!text.empty()) Label(rect, text, fontSize, {0.5f, 0.5f}, {0.f, 6.f}, size);
    return rect.gameObject().AddComponent<engine::ui::Button>();
}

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

}  // namespace content::screens
