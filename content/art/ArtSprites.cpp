/*
 * Paints icons and interface pictures by name from flat shapes on a square canvas whose
 * coordinates run from 0 to 1 with y upwards. A table built on first use maps each name to a
 * painter, a function that draws on the canvas it is handed; small helpers draw the figures.
 * Listing the names reads the table's keys, while drawing one looks up its painter and ties it to
 * a new texture, which runs it when pixels are needed. Later shapes cover earlier ones, so the
 * order of calls within a painter decides what stays visible.
 */
#include "content/art/ArtSprites.h"

#include <cmath>
#include <functional>
#include <map>

#include "content/art/ArtTextures.h"
#include "content/art/Palette.h"
#include "content/art/ShapeCanvas.h"
#include "engine/core/Log.h"

namespace content {

using engine::Color;
using engine::Vector2;

namespace {

using Painter = std::function<void(ShapeCanvas&)>;

// Scales red, green and blue but keeps alpha, so a see-through colour stays equally see-through.
// The legs of the half-transparent figure in "UI/Invisible" rely on this.
Color Darker(Color c, float f = 0.7f)
{
    return Color(glm::vec3(c) * f, c.a);
}

// A tile behind catalogue icons so they read as buttons in the shop grid.
void Tile(ShapeCanvas& c, Color color)
{
    // The dark plate reaches 0.04 lower than the face and 0.02 further to each side but ends at
    // the same height on top, 0.97, which gives the tile a thick lower edge. It has to be painted
    // first, or it would cover the face.
    c.RoundedRect({0.03f, 0.03f}, {0.97f, 0.97f}, 0.16f, Darker(color, 0.6f));
    c.RoundedRect({0.05f, 0.07f}, {0.95f, 0.97f}, 0.14f, color);
}

// Offsets describe a figure of unit size around `centre` and are multiplied by `s`. The head ends
// 0.12 + 0.3 = 0.42 above the centre and the hem 0.3 + 0.1 = 0.4 below it, so with s = 1.15 and
// the centre at 0.5 the ghost spans about 0.04 to 0.98 of the canvas.
void GhostShape(ShapeCanvas& c, Vector2 centre, float s, Color body, Color eye)
{
    c.Circle(centre + Vector2(0.f, 0.12f) * s, 0.3f * s, body);
    // The rectangle is as wide as the head and its top runs through the head's centre, so the
    // sides carry on from the circle without a step. The hem bumps, 0.1 in radius at -0.2, 0 and
    // 0.2, fill the same width from -0.3 to 0.3.
    c.RoundedRect(centre + Vector2(-0.3f, -0.3f) * s, centre + Vector2(0.3f, 0.12f) * s, 0.02f * s, body);
    // Wavy hem: three bumps.
    for (int i = 0; i < 3; ++i) c.Circle(centre + Vector2(-0.2f + 0.2f * i, -0.3f) * s, 0.1f * s, body);
    for (float side : {-1.f, 1.f}) {
        c.Ellipse(centre + Vector2(side * 0.11f, 0.15f) * s, Vector2(0.05f, 0.075f) * s, eye);
        // The shift of -0.015 is not multiplied by `side`, so both glints sit on the same side of
        // their eye, as if lit by one lamp.
        c.Circle(centre + Vector2(side * 0.11f - 0.015f, 0.18f) * s, 0.018f * s, Palette::White);
    }
    c.Ellipse(centre + Vector2(0.f, 0.01f) * s, Vector2(0.04f, 0.05f) * s, eye);
}

// Scaled about `centre` like GhostShape. The legs take the body colour darkened to 0.75, so a
// caller picks just two colours.
void HumanShape(ShapeCanvas& c, Vector2 centre, float s, Color body, Color head)
{
    c.Circle(centre + Vector2(0.f, 0.27f) * s, 0.14f * s, head);
    c.RoundedRect(centre + Vector2(-0.19f, -0.12f) * s, centre + Vector2(0.19f, 0.13f) * s, 0.08f * s, body);
    for (float side : {-1.f, 1.f}) {
        c.Line(centre + Vector2(side * 0.21f, 0.08f) * s, centre + Vector2(side * 0.26f, -0.12f) * s,
               0.08f * s, body);
        c.Line(centre + Vector2(side * 0.09f, -0.12f) * s, centre + Vector2(side * 0.1f, -0.36f) * s,
               0.1f * s, Darker(body, 0.75f));
    }
}

void CoinShape(ShapeCanvas& c, Vector2 centre, float r)
{
    // The lower disc is shifted by 0.03 / 0.4 = 0.075 of the radius, so the rim keeps its
    // proportion at any size: r = 0.44 moves it down by 0.033.
    c.Circle(centre + Vector2(0.f, -0.03f * r / 0.4f), r, Palette::GoldDark);
    c.Circle(centre, r, Palette::Gold);
    c.Ring(centre, r * 0.78f, r * 0.66f, Palette::GoldDark);
    c.Star(centre, r * 0.45f, r * 0.2f, Palette::Yellow);
}

void KeyShape(ShapeCanvas& c, Color color)
{
    c.Ring({0.5f, 0.68f}, 0.2f, 0.1f, color);
    // The ring's lower band spans y = 0.48 to 0.58. The stem starts at 0.5, within that band, so
    // it joins the ring and leaves the hole open.
    c.Line({0.5f, 0.5f}, {0.5f, 0.14f}, 0.09f, color);
    c.Line({0.5f, 0.2f}, {0.64f, 0.2f}, 0.07f, color);
    c.Line({0.5f, 0.31f}, {0.6f, 0.31f}, 0.07f, color);
}

void LockShape(ShapeCanvas& c)
{
    // The ring goes first because the body's top edge lies at the ring's centre, y = 0.58: the
    // body hides the lower half and leaves the upper half as the shackle.
    c.Ring({0.5f, 0.58f}, 0.2f, 0.12f, Palette::Steel);
    c.RoundedRect({0.22f, 0.12f}, {0.78f, 0.58f}, 0.08f, Palette::Gold);
    c.Circle({0.5f, 0.38f}, 0.06f, Palette::Ink);
    c.Polygon({{0.47f, 0.38f}, {0.53f, 0.38f}, {0.55f, 0.22f}, {0.45f, 0.22f}}, Palette::Ink);
}

// Points along +X and is symmetric about y = 0.5. The corners follow the outline in one direction,
// so a new corner has to go in at its place along the edge.
void ArrowShape(ShapeCanvas& c, Color color)
{
    c.Polygon({{0.12f, 0.4f},
               {0.55f, 0.4f},
               {0.55f, 0.22f},
               {0.9f, 0.5f},
               {0.55f, 0.78f},
               {0.55f, 0.6f},
               {0.12f, 0.6f}},
              color);
}

// `hat` is the bare name, without the "Hats/" prefix. "Cap" has no test of its own: it is the last
// branch, which an unlisted name reaches as well.
void HatIcon(ShapeCanvas& c, const std::string& hat)
{
    Tile(c, Palette::Sky);
    if (hat == "Crown") {
        c.Polygon({{0.2f, 0.3f},
                   {0.8f, 0.3f},
                   {0.85f, 0.72f},
                   {0.66f, 0.5f},
                   {0.5f, 0.78f},
                   {0.34f, 0.5f},
                   {0.15f, 0.72f}},
                  Palette::Gold);
        c.RoundedRect({0.2f, 0.24f}, {0.8f, 0.34f}, 0.02f, Palette::GoldDark);
        c.Circle({0.5f, 0.42f}, 0.05f, Palette::Red);
    } else if (hat == "Halo") {
        c.Ellipse({0.5f, 0.5f}, {0.34f, 0.16f}, Palette::Yellow);
        // The hole is painted in the tile's colour rather than cut out, so it has to match the
        // colour passed to Tile above.
        c.Ellipse({0.5f, 0.5f}, {0.24f, 0.08f}, Palette::Sky);
    } else if (hat == "Tophat") {
        c.RoundedRect({0.12f, 0.22f}, {0.88f, 0.3f}, 0.04f, Palette::Ink);
        c.RoundedRect({0.28f, 0.28f}, {0.72f, 0.8f}, 0.03f, Palette::Ink);
        c.RoundedRect({0.28f, 0.32f}, {0.72f, 0.4f}, 0.0f, Palette::Red);
    } else if (hat == "Viking") {
        // Horns come before the helmet, whose dome then covers their roots.
        c.Polygon({{0.25f, 0.45f}, {0.1f, 0.55f}, {0.12f, 0.82f}, {0.2f, 0.6f}, {0.3f, 0.52f}},
                  Palette::White);
        c.Polygon({{0.75f, 0.45f}, {0.9f, 0.55f}, {0.88f, 0.82f}, {0.8f, 0.6f}, {0.7f, 0.52f}},
                  Palette::White);
        c.Ellipse({0.5f, 0.35f}, {0.3f, 0.3f}, Palette::Steel);
        c.RoundedRect({0.18f, 0.2f}, {0.82f, 0.3f}, 0.03f, Palette::GoldDark);
    } else if (hat == "Wizard") {
        c.Polygon({{0.22f, 0.26f}, {0.78f, 0.26f}, {0.56f, 0.88f}}, Palette::Purple);
        c.Ellipse({0.5f, 0.24f}, {0.38f, 0.07f}, Palette::Purple);
        c.Star({0.48f, 0.46f}, 0.08f, 0.035f, Palette::Yellow);
    } else if (hat == "Beanie") {
        c.Ellipse({0.5f, 0.38f}, {0.3f, 0.3f}, Palette::Teal);
        c.RoundedRect({0.18f, 0.2f}, {0.82f, 0.36f}, 0.05f, Palette::Navy);
        // The bobble's lower edge, 0.72 - 0.08 = 0.64, lies below the top of the dome at 0.68, so
        // the two touch.
        c.Circle({0.5f, 0.72f}, 0.08f, Palette::Yellow);
    } else {
        c.Ellipse({0.46f, 0.4f}, {0.28f, 0.24f}, Palette::Red);
        c.Ellipse({0.7f, 0.3f}, {0.22f, 0.06f}, Darker(Palette::Red));
        c.Circle({0.46f, 0.64f}, 0.04f, Palette::White);
    }
}

// As in HatIcon, the last branch serves both "Slime" and a name that is not listed.
void PetIcon(ShapeCanvas& c, const std::string& pet)
{
    Tile(c, Palette::Mint);
    // Draws a pair of eyes mirrored about x = 0.5; `spacing` is the distance of each from the
    // middle, not between them. The glint scales with the eye: r = 0.05 puts a dot of 0.0175 at
    // 0.015 to the left and 0.0175 up.
    auto eyes = [&c](float y, float spacing, float r) {
        for (float side : {-1.f, 1.f}) {
            c.Circle({0.5f + side * spacing, y}, r, Palette::Ink);
            c.Circle({0.5f + side * spacing - r * 0.3f, y + r * 0.35f}, r * 0.35f, Palette::White);
        }
    };
    // Both animals share one face; the ears, the fur and the colour of the nose tell them apart.
    if (pet == "Pup" || pet == "Kitty") {
        const bool cat = pet == "Kitty";
        const Color fur = cat ? Palette::Orange : Palette::Brown;
        // The ears are painted before the head so that its circle covers their inner ends.
        if (cat) {
            c.Polygon({{0.22f, 0.55f}, {0.26f, 0.88f}, {0.45f, 0.7f}}, fur);
            c.Polygon({{0.78f, 0.55f}, {0.74f, 0.88f}, {0.55f, 0.7f}}, fur);
        } else {
            c.Ellipse({0.24f, 0.55f}, {0.1f, 0.2f}, Darker(fur));
            c.Ellipse({0.76f, 0.55f}, {0.1f, 0.2f}, Darker(fur));
        }
        c.Circle({0.5f, 0.48f}, 0.3f, fur);
        c.Ellipse({0.5f, 0.36f}, {0.14f, 0.1f}, Palette::WallMortar);
        c.Ellipse({0.5f, 0.4f}, {0.05f, 0.035f}, cat ? Palette::Pink : Palette::Ink);
        eyes(0.54f, 0.12f, 0.05f);
    } else if (pet == "Owl") {
        c.Ellipse({0.5f, 0.46f}, {0.3f, 0.36f}, Palette::Brown);
        c.Polygon({{0.22f, 0.7f}, {0.28f, 0.88f}, {0.38f, 0.74f}}, Palette::Brown);
        c.Polygon({{0.78f, 0.7f}, {0.72f, 0.88f}, {0.62f, 0.74f}}, Palette::Brown);
        c.Ellipse({0.5f, 0.34f}, {0.18f, 0.2f}, Palette::Yellow);
        for (float side : {-1.f, 1.f}) c.Circle({0.5f + side * 0.12f, 0.58f}, 0.1f, Palette::White);
        // Uses the height and spacing of the white discs above, so each pupil sits in the middle
        // of its disc. Move one and the other has to follow.
        eyes(0.58f, 0.12f, 0.05f);
        c.Polygon({{0.46f, 0.5f}, {0.54f, 0.5f}, {0.5f, 0.42f}}, Palette::Orange);
    } else if (pet == "Dragon") {
        c.Polygon({{0.3f, 0.7f}, {0.34f, 0.9f}, {0.42f, 0.74f}}, Palette::Yellow);
        c.Polygon({{0.7f, 0.7f}, {0.66f, 0.9f}, {0.58f, 0.74f}}, Palette::Yellow);
        c.Ellipse({0.5f, 0.5f}, {0.32f, 0.28f}, Palette::Green);
        c.Ellipse({0.5f, 0.34f}, {0.2f, 0.1f}, Palette::Mint);
        for (float side : {-1.f, 1.f}) c.Circle({0.5f + side * 0.06f, 0.36f}, 0.02f, Palette::Ink);
        eyes(0.56f, 0.13f, 0.055f);
    } else {
        c.Ellipse({0.5f, 0.4f}, {0.34f, 0.26f}, Palette::Green);
        // Same colour as the ellipse below it. The circle spans y = 0.45 to 0.75 and the ellipse
        // ends at 0.66, so they merge into one drop shape.
        c.Circle({0.5f, 0.6f}, 0.15f, Palette::Green);
        c.Circle({0.36f, 0.5f}, 0.04f, Palette::White);
        eyes(0.44f, 0.12f, 0.055f);
    }
}

// "Bat" is drawn by the last branch, which also takes a name that is not listed.
void WeaponIcon(ShapeCanvas& c, const std::string& weapon)
{
    Tile(c, Palette::Orange);
    if (weapon == "Pan") {
        c.Line({0.2f, 0.2f}, {0.42f, 0.42f}, 0.08f, Palette::Brown);
        c.Circle({0.6f, 0.6f}, 0.26f, Palette::Ink);
        c.Circle({0.6f, 0.6f}, 0.2f, Palette::Grey);
    } else if (weapon == "Hammer") {
        c.Line({0.25f, 0.15f}, {0.55f, 0.6f}, 0.08f, Palette::Yellow);
        // A rectangle tilted to sit across the handle. The handle's upper end at (0.55, 0.6) lies
        // inside it, so the head has to be painted second to hide that end.
        c.Polygon({{0.3f, 0.7f}, {0.62f, 0.48f}, {0.8f, 0.74f}, {0.48f, 0.96f}}, Palette::Red);
    } else if (weapon == "Bow") {
        c.Ring({0.3f, 0.5f}, 0.42f, 0.36f, Palette::Brown);
        // Keep only the front arc of the ring.
        c.Fill(
            {0.06f, 0.1f}, {0.4f, 0.95f}, [](Vector2 p) { return p.x <= 0.4f; }, Palette::Orange);
        c.Line({0.62f, 0.18f}, {0.62f, 0.82f}, 0.015f, Palette::White);
        // The arrow has to follow the fill, which would otherwise paint over its tail between x =
        // 0.2 and 0.4.
        c.Line({0.2f, 0.5f}, {0.8f, 0.5f}, 0.03f, Palette::CrateWood);
    } else if (weapon == "Sword") {
        c.Polygon({{0.46f, 0.3f}, {0.54f, 0.3f}, {0.54f, 0.82f}, {0.5f, 0.9f}, {0.46f, 0.82f}},
                  Palette::Steel);
        c.RoundedRect({0.32f, 0.26f}, {0.68f, 0.32f}, 0.02f, Palette::Gold);
        c.Line({0.5f, 0.26f}, {0.5f, 0.12f}, 0.06f, Palette::Brown);
    } else {
        c.Line({0.2f, 0.18f}, {0.34f, 0.34f}, 0.06f, Palette::Ink);
        // The thick barrel starts at (0.3, 0.3), short of the grip's end at (0.34, 0.34), and so
        // covers the joint.
        c.Line({0.3f, 0.3f}, {0.74f, 0.78f}, 0.12f, Palette::CrateWood);
        c.Line({0.3f, 0.3f}, {0.45f, 0.46f}, 0.07f, Palette::CrateDark);
    }
}

void SkinIcon(ShapeCanvas& c, const std::string& skin)
{
    const Color main = ArtTextures::SkinColor(skin);
    // Keeps 35% of the outfit's main colour and takes the rest from white, so the tile goes with
    // the outfit while the figure still stands out against it.
    Tile(c, glm::mix(main, Palette::White, 0.65f));
    HumanShape(c, {0.5f, 0.47f}, 1.05f, main, Palette::SkinTone);
}

// The one list of ghosts: GhostIcon takes body colours from it and BuildPainters registers two
// pictures for each entry, so a new entry is enough to add both.
const std::map<std::string, Color>& GhostColours()
{
    static const std::map<std::string, Color> colours = {{"GhostClassic", Palette::GhostWhite},
                                                         {"GhostPumpkin", Palette::PumpkinOrange},
                                                         {"GhostReaper", Palette::ReaperViolet}};
    return colours;
}

void GhostIcon(ShapeCanvas& c, const std::string& ghost, bool fullBody)
{
    const auto it = GhostColours().find(ghost);
    // An unlisted name falls back to the classic ghost's colour instead of failing.
    const Color body = it != GhostColours().end() ? it->second : Palette::GhostWhite;
    const Color eye = ghost == "GhostReaper" ? Palette::EyeGlow : Palette::Ink;
    // The avatar gets a round backdrop, painted before the figure; the full body stands on a
    // transparent canvas and is drawn larger.
    if (!fullBody) c.Circle({0.5f, 0.5f}, 0.48f, Palette::Navy);
    GhostShape(c, {0.5f, fullBody ? 0.52f : 0.46f}, fullBody ? 1.4f : 1.05f, body, eye);
}

// Called once, from Painters(). The lambdas run long after this function has returned, so whatever
// they use from it has to be captured by value.
std::map<std::string, Painter> BuildPainters()
{
    std::map<std::string, Painter> painters;
    painters["UI/Circle"] = [](ShapeCanvas& c) { c.Circle({0.5f, 0.5f}, 0.49f, Palette::White); };
    painters["UI/RoundedRect"] = [](ShapeCanvas& c) {
        c.RoundedRect({0.01f, 0.01f}, {0.99f, 0.99f}, 0.2f, Palette::White);
    };
    painters["UI/Panel"] = [](ShapeCanvas& c) {
        c.RoundedRect({0.01f, 0.01f}, {0.99f, 0.99f}, 0.12f, Palette::ButtonEdge);
        c.RoundedRect({0.04f, 0.04f}, {0.96f, 0.96f}, 0.1f, Palette::Panel);
    };
    // Makes a painter for one face colour, so the buttons differ in nothing else. From back to
    // front: an outline, a darker side, the face and a strip of shine in 25% white. The darker
    // side starts at 0.12 and the face at 0.16, which leaves a lip along the bottom.
    auto button = [](Color face) {
        return [face](ShapeCanvas& c) {
            c.RoundedRect({0.02f, 0.04f}, {0.98f, 0.9f}, 0.2f, Palette::ButtonEdge);
            c.RoundedRect({0.02f, 0.12f}, {0.98f, 0.98f}, 0.2f, Darker(face, 0.8f));
            c.RoundedRect({0.05f, 0.16f}, {0.95f, 0.95f}, 0.18f, face);
            c.RoundedRect({0.1f, 0.7f}, {0.9f, 0.9f}, 0.1f, Color(1.f, 1.f, 1.f, 0.25f));
        };
    };
    painters["UI/Button"] = button(Palette::ButtonPrimary);
    painters["UI/ButtonBlue"] = button(Palette::ButtonSecondary);
    painters["UI/Star"] = [](ShapeCanvas& c) {
        c.Star({0.5f, 0.47f}, 0.48f, 0.2f, Palette::GoldDark);
        c.Star({0.5f, 0.5f}, 0.44f, 0.18f, Palette::Yellow);
    };
    painters["UI/ButtonGreen"] = button(Palette::Green);
    painters["UI/ButtonPurple"] = button(Palette::Purple);
    painters["UI/StarEmpty"] = [](ShapeCanvas& c) {
        // Same centres and radii as "UI/Star", so swapping a full star for an empty one moves
        // nothing.
        c.Star({0.5f, 0.47f}, 0.48f, 0.2f, Darker(Palette::Grey, 0.6f));
        c.Star({0.5f, 0.5f}, 0.44f, 0.18f, Palette::Grey);
    };
    painters["UI/ToggleOn"] = [](ShapeCanvas& c) {
        // The darker disc is lower by 0.02 and larger by 0.03, so its rim shows 0.05 at the bottom
        // and just 0.01 at the top.
        c.Circle({0.5f, 0.48f}, 0.48f, Darker(Palette::Green, 0.7f));
        c.Circle({0.5f, 0.5f}, 0.45f, Palette::Green);
        c.Line({0.28f, 0.5f}, {0.44f, 0.34f}, 0.1f, Palette::White);
        // Starts where the first stroke ends, at (0.44, 0.34), to close the corner of the tick.
        c.Line({0.44f, 0.34f}, {0.74f, 0.66f}, 0.1f, Palette::White);
    };
    painters["UI/ToggleOff"] = [](ShapeCanvas& c) {
        c.Circle({0.5f, 0.48f}, 0.48f, Darker(Palette::Grey, 0.6f));
        c.Circle({0.5f, 0.5f}, 0.45f, Palette::Grey);
        c.Line({0.32f, 0.32f}, {0.68f, 0.68f}, 0.1f, Palette::White);
        c.Line({0.32f, 0.68f}, {0.68f, 0.32f}, 0.1f, Palette::White);
    };
    // The same shape as "UI/Key" in 30% black, so a collected key exactly covers its empty slot
    // when both are drawn at one size.
    painters["UI/KeyEmpty"] = [](ShapeCanvas& c) { KeyShape(c, Color(0.f, 0.f, 0.f, 0.3f)); };
    painters["UI/Gear"] = [](ShapeCanvas& c) {
        for (int i = 0; i < 8; ++i) {
            // The step is a quarter of pi, 45 degrees, so eight teeth close the circle.
            const float a = static_cast<float>(i) * 0.785398f;
            const Vector2 d(std::cos(a), std::sin(a));
            // A tooth starts 0.2 from the middle, inside the ring's band of 0.14 to 0.34, and ends
            // at 0.44, so it is joined to the ring and stands out by 0.1.
            c.Line(Vector2(0.5f) + d * 0.2f, Vector2(0.5f) + d * 0.44f, 0.14f, Palette::White);
        }
        c.Ring({0.5f, 0.5f}, 0.34f, 0.14f, Palette::White);
    };
    painters["UI/Arrow"] = [](ShapeCanvas& c) { ArrowShape(c, Palette::White); };
    painters["UI/Coin"] = [](ShapeCanvas& c) { CoinShape(c, {0.5f, 0.52f}, 0.44f); };
    painters["UI/Key"] = [](ShapeCanvas& c) { KeyShape(c, Palette::Gold); };
    painters["UI/Lock"] = [](ShapeCanvas& c) { LockShape(c); };
    painters["UI/Ghost"] = [](ShapeCanvas& c) {
        // Sized to keep the head and the hem inside the tile.
        GhostShape(c, {0.5f, 0.5f}, 1.15f, Palette::GhostWhite, Palette::Ink);
    };
    painters["UI/Human"] = [](ShapeCanvas& c) {
        HumanShape(c, {0.5f, 0.5f}, 1.15f, Palette::Blue, Palette::SkinTone);
    };
    painters["UI/JoystickRing"] = [](ShapeCanvas& c) {
        c.Circle({0.5f, 0.5f}, 0.49f, Color(0.f, 0.f, 0.f, 0.25f));
        c.Ring({0.5f, 0.5f}, 0.49f, 0.44f, Color(1.f, 1.f, 1.f, 0.8f));
    };
    painters["UI/JoystickKnob"] = [](ShapeCanvas& c) {
        // A translucent shadow, lower than the knob by 0.03, so it shows mostly underneath.
        c.Circle({0.5f, 0.47f}, 0.48f, Color(0.f, 0.f, 0.f, 0.3f));
        c.Circle({0.5f, 0.5f}, 0.45f, Palette::White);
        c.Circle({0.5f, 0.5f}, 0.3f, Palette::Steel);
    };
    // The match screen's icons: scan (an eye), invisibility (a fading figure), pause, the tutorial's
    // finger and the reveal's band.
    painters["UI/Eye"] = [](ShapeCanvas& c) {
        c.Ellipse({0.5f, 0.5f}, {0.46f, 0.28f}, Palette::White);
        c.Circle({0.5f, 0.5f}, 0.2f, Palette::Navy);
        c.Circle({0.5f, 0.5f}, 0.09f, Palette::Black);
        c.Circle({0.56f, 0.57f}, 0.05f, Palette::White);
    };
    painters["UI/Invisible"] = [](ShapeCanvas& c) {
        HumanShape(c, {0.5f, 0.48f}, 1.1f, Color(1.f, 1.f, 1.f, 0.55f), Color(1.f, 1.f, 1.f, 0.55f));
        // Three streaks beside the figure, each 0.05 further right and 0.22 lower than the last:
        // they start at (0.14, 0.86), (0.19, 0.64) and (0.24, 0.42).
        for (int i = 0; i < 3; ++i)
            c.Line({0.14f + 0.05f * i, 0.86f - 0.22f * i}, {0.3f + 0.05f * i, 0.86f - 0.22f * i}, 0.05f,
                   Palette::White);
    };
    painters["UI/Pause"] = [](ShapeCanvas& c) {
        c.Circle({0.5f, 0.48f}, 0.48f, Palette::ButtonEdge);
        c.Circle({0.5f, 0.5f}, 0.45f, Palette::ButtonSecondary);
        c.RoundedRect({0.33f, 0.28f}, {0.45f, 0.72f}, 0.03f, Palette::White);
        c.RoundedRect({0.55f, 0.28f}, {0.67f, 0.72f}, 0.03f, Palette::White);
    };
    painters["UI/Hand"] = [](ShapeCanvas& c) {
        c.RoundedRect({0.42f, 0.4f}, {0.58f, 0.92f}, 0.08f, Palette::White);
        // The palm reaches up to 0.52 and the finger down to 0.4; the overlap makes them one white
        // shape.
        c.RoundedRect({0.26f, 0.08f}, {0.78f, 0.52f}, 0.16f, Palette::White);
        c.Ring({0.5f, 0.9f}, 0.1f, 0.06f, Palette::Yellow);
    };
    auto band = [](Color colour) {
        return [colour](ShapeCanvas& c) {
            // The band touches both side edges of the canvas and widens from 0.68 on the left to
            // 0.88 on the right. The second polygon is 0.06 smaller above and below, which leaves
            // a darker border there.
            c.Polygon({{0.f, 0.16f}, {1.f, 0.06f}, {1.f, 0.94f}, {0.f, 0.84f}}, Darker(colour, 0.6f));
            c.Polygon({{0.f, 0.22f}, {1.f, 0.12f}, {1.f, 0.88f}, {0.f, 0.78f}}, colour);
        };
    };
    painters["UI/BandSeeker"] = band(Palette::Purple);
    painters["UI/BandHider"] = band(Palette::Green);
    painters["UI/RadialRing"] = [](ShapeCanvas& c) { c.Ring({0.5f, 0.5f}, 0.49f, 0.36f, Palette::White); };

    for (const auto& [ghost, colour] : GhostColours()) {
        // A plain copy for the lambdas to keep: a structured binding such as `ghost` cannot be
        // captured before C++20.
        const std::string g = ghost;
        painters["Characters/" + g + "/Avatar"] = [g](ShapeCanvas& c) { GhostIcon(c, g, false); };
        painters["Characters/" + g + "/FullBody"] = [g](ShapeCanvas& c) { GhostIcon(c, g, true); };
    }
    for (const char* hat : {"Beanie", "Cap", "Crown", "Halo", "Tophat", "Viking", "Wizard"}) {
        // The copy is a std::string because adding two C strings with + does not compile, and the
        // lambda needs the bare name for HatIcon.
        const std::string h = hat;
        painters["Hats/" + h] = [h](ShapeCanvas& c) { HatIcon(c, h); };
    }
    for (const char* pet : {"Dragon", "Kitty", "Owl", "Pup", "Slime"}) {
        const std::string p = pet;
        painters["Pets/" + p] = [p](ShapeCanvas& c) { PetIcon(c, p); };
    }
    // Skins come from the texture table, so a skin added there gets its icon here without a
    // change.
    for (const std::string& skin : ArtTextures::SkinNames())
        painters["Skins/" + skin] = [skin](ShapeCanvas& c) { SkinIcon(c, skin); };
    for (const char* weapon : {"Bat", "Bow", "Hammer", "Pan", "Sword"}) {
        const std::string w = weapon;
        painters["Weapons/" + w] = [w](ShapeCanvas& c) { WeaponIcon(c, w); };
    }
    return painters;
}

// Built on the first call and constant afterwards. Draw keeps pointers to the painters inside,
// which stay valid because the map lives until the program ends and is never altered.
const std::map<std::string, Painter>& Painters()
{
    static const std::map<std::string, Painter> painters = BuildPainters();
    return painters;
}

}  // namespace

const std::vector<std::string>& ArtSprites::Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // The map is ordered by key, so the names come out sorted: "Characters/" before "Hats/",
        // and "UI/" before "Weapons/".
        for (const auto& [name, painter] : Painters()) out.push_back(name);
        return out;
    }();
    return names;
}

// Makes a new texture and sprite on each call; nothing is cached here, so a caller that shows a
// picture often should hold on to the result.
std::shared_ptr<engine::Sprite> ArtSprites::Draw(const std::string& name)
{
    const auto it = Painters().find(name);
    // Null marks an unknown name. The warning is logged right away, while the question mark is
    // painted later with the pixels.
    const Painter* painter = it != Painters().end() ? &it->second : nullptr;
    if (!painter) engine::Log::Warning("ArtSprites: no picture named '" + name + "'");
    // Painted when first drawn or read, so a run that never shows an icon never paints it.
    auto texture = std::make_shared<engine::Texture>(kSize, kSize, name);
    // Captures the pointer by value, because the locals of this call are gone by the time the
    // pixels are painted.
    texture->SetPixelSource([painter] {
        ShapeCanvas canvas(kSize, kSize);
        if (painter) {
            (*painter)(canvas);
        } else {
            Tile(canvas, Palette::Grey);
            // The ring and the dot below it stand for a question mark.
            canvas.Ring({0.5f, 0.6f}, 0.2f, 0.12f, Palette::White);
            canvas.Circle({0.5f, 0.22f}, 0.06f, Palette::White);
        }
        return canvas.ToPixels32();
    });
    // Keeps filtering at one edge from picking up colour from the opposite edge.
    texture->SetWrapMode(engine::WrapMode::Clamp);
    // The texture is moved into the sprite and `texture` is empty afterwards, so its pixel source
    // and wrap mode have to be set before this.
    auto sprite = engine::Sprite::Create(std::move(texture), {}, name);
    // Panels and buttons are drawn sliced: their rounded corners and the button's edge and shine keep
    // their size at any width.
    static const std::map<std::string, engine::SpriteBorder> borders{
        {"UI/RoundedRect", {30.f, 30.f, 30.f, 30.f}}, {"UI/Panel", {22.f, 22.f, 22.f, 22.f}},
        {"UI/Button", {32.f, 40.f, 32.f, 40.f}},      {"UI/ButtonBlue", {32.f, 40.f, 32.f, 40.f}},
        {"UI/ButtonGreen", {32.f, 40.f, 32.f, 40.f}}, {"UI/ButtonPurple", {32.f, 40.f, 32.f, 40.f}},
    };
    // Borders are in pixels of the 128-pixel picture and have to reach past the rounded corners. A
    // button's face has its corner end at 0.05 + 0.18 = 0.23, about 29.4 pixels, inside 32; the
    // panel's inner corner ends at 0.14, about 17.9, inside 22. Changing kSize or a corner radius
    // calls for new borders. A name that is not in the map stays unsliced.
    if (const auto border = borders.find(name); border != borders.end()) sprite->SetBorder(border->second);
    return sprite;
}

}  // namespace content
