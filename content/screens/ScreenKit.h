#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/DorskExtension/GUI/Animation/SlideAnimDirection.h"

namespace DorskExtension::GUI {
class BaseGUI;
}

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

// The pieces screen templates are built from, on a 1080 x 1920 reference canvas. Positions are in
// reference units from the anchor.
namespace content::screens {

inline constexpr engine::Vector2 kReference{1080.f, 1920.f};
// Dark text on the light cards and cells of the meta screens.
inline const engine::Color kInk(0.16f, 0.18f, 0.3f, 1.f);

engine::ui::RectTransform& Rect(engine::GameObject& object);
// Anchored at one point of the parent.
engine::ui::RectTransform& Element(const std::string& name, engine::ui::RectTransform& parent,
                                   engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// Stretched over a part of its parent given in anchors.
engine::ui::RectTransform& Area(const std::string& name, engine::ui::RectTransform& parent,
                                engine::Vector2 min, engine::Vector2 max);
// sprite may be null: a plain rectangle of the colour. Drawn sliced (whole when the sprite has no border).
engine::ui::Image& AddImage(engine::ui::RectTransform& rect, const char* sprite, engine::Color color,
                            bool raycast = true);
engine::ui::Text& Label(engine::ui::RectTransform& parent, const std::string& text, int size,
                        engine::Vector2 anchor = {0.5f, 0.5f}, engine::Vector2 position = {0.f, 0.f},
                        engine::Vector2 box = {1000.f, 200.f});
// A white bold label with a dark outline, readable over the world, the dark panels and the coloured
// buttons.
engine::ui::Text& Caption(engine::ui::RectTransform& parent, const std::string& text, int size,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 box,
                          engine::Color colour = engine::Color(1.f, 1.f, 1.f, 1.f));
// A sprite button with a centred caption (a Caption); the caption is the child "Text".
engine::ui::Button& MakeButton(const std::string& name, engine::ui::RectTransform& parent,
                               engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                               const std::string& text, const char* sprite = "UI/Button", int fontSize = 64);
// A dimmed full-screen backdrop that also keeps taps from reaching what lies below.
engine::ui::RectTransform& Backdrop(engine::ui::RectTransform& root, float alpha);
// A centred panel.
engine::ui::RectTransform& Card(engine::ui::RectTransform& root, engine::Vector2 size,
                                engine::Vector2 position = {0.f, 0.f});

// The coin counter (a CoinBarTavrin): a pill with the coin icon and the balance.
engine::ui::RectTransform& CoinBar(engine::ui::RectTransform& parent, engine::Vector2 anchor,
                                   engine::Vector2 position);
// The moving part of a sliding screen, over the whole canvas: the screen's open and close slide.
engine::ui::RectTransform& SlidingContent(engine::GameObject& root, DorskExtension::GUI::BaseGUI& screen,
                                          SlideAnimDirection from, SlideAnimDirection to);
// Registers a screen template under "GUI/<name>".
void RegisterScreen(const std::string& name, void (*build)(engine::GameObject&));

// A screen's root: a full-screen canvas with the screen component.
template <class Screen>
Screen& Root(engine::GameObject& root)
{
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.SetReferenceResolution(kReference);
    return root.AddComponent<Screen>();
}

}  // namespace content::screens
