#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace engine {

class World;

// Turns the enabled canvases of a world (engine/ui) into triangle batches drawn over the 3D frame,
// bottom canvas first and, inside one, in the canvas's draw order:
// - Image: its sprite (looked up by name: sprites registered here, then engine::Sprite resources; a
//   name found nowhere draws a plain rectangle) in drawRect(), tinted by finalColor(); Filled images
//   draw fillAmount of the picture (horizontal, vertical, or a radial 360 sweep, exact at any amount);
//   Sliced images of a sprite with a border draw as nine pieces (engine/ui/Image.h).
// - Text: DejaVu Sans (Bold for bold styles) from the font folder (SetFontDirectory; by default the
//   system's /usr/share/fonts/truetype/dejavu), fontSize in canvas
//   units per em, word-wrapped to the rectangle, aligned as asked, bestFit honoured; characters the
//   font lacks are skipped.
// - Outline: the graphic drawn four times at (+-x, +-y) effectDistance in its colour, behind it.
// Everything under a RectMask2D is cut to the mask's rectangle (and to every mask above it), turned
// or scaled as the mask is: the triangles are clipped, so a half-hidden row shows exactly its inside.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are read from, for every renderer made after the call
    // (an installed game carries its own copies).
    static void SetFontDirectory(const std::filesystem::path& directory);

    void RegisterSprite(const std::string& name, SpriteRef sprite);
    // Canvases lay out in Screen pixels; a target of another size gets the picture scaled to fit.
    void Build(World& world, std::vector<UiBatch>& out, int targetWidth, int targetHeight);

    // Width of one unwrapped line at the given em size (same units as the size); 0 without a font.
    float MeasureLine(std::string_view utf8, float size, bool bold = false);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
