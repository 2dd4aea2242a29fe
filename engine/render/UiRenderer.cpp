/*
 * Turns the world's canvases into textured triangle batches in target pixels. Build walks the
 * canvases in sort order, collects the masks over each node, and sends its images and texts
 * through an Emitter, which cuts every triangle to those masks and appends it to the last batch
 * when the texture matches. Texts are laid out in ems against a Font, then kept as placed glyph
 * quads until something that decides the layout changes. A font's metrics are read on first need,
 * its glyph atlas when a text is first laid out for drawing.
 */
#include "engine/render/UiRenderer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A function-local static returned by reference, so SetFontDirectory can assign to it and GetFont
// reads the current value.
std::filesystem::path& FontDirectory()
{
    static std::filesystem::path directory = "/usr/share/fonts/truetype/dejavu";
    return directory;
}
constexpr float kBakePixels = 48.f;  // glyphs are baked once at this em size and scaled
constexpr int kPackWidth = 2048;     // the packing row width; the atlas keeps only the rows used
constexpr int kPackHeight = 2048;
constexpr int kPackPadding = 2;
constexpr float kPi = 3.14159265358979f;

// The ranges baked: Latin-1, Latin Extended-A, Cyrillic, and the punctuation the interface uses.
constexpr std::array<std::pair<int, int>, 4> kRanges{
    {{32, 383}, {0x400, 0x4FF}, {0x2010, 0x2027}, {0x2190, 0x2193}}};

// The lead byte tells how many bytes follow, and each of those adds six bits. The bytes D0 96 give
// extra = 1: D0 & 1F is 10, shifted left by six it is 400, and with 16 from the second byte the
// result is 416 (all hexadecimal).
std::vector<uint32_t> DecodeUtf8(std::string_view text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A bad lead byte, or a sequence cut off by the end of the text, becomes U+FFFD and
        // decoding goes on at the next byte. U+FFFD lies outside the baked ranges, so it takes no
        // room and draws nothing.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 1F for one following byte, 0F for two,
        // 07 for three.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// A face read for layout (advances, kerning, vertical metrics); its glyph atlas is baked only when
// text is first drawn, so measuring and headless runs never pay for it.
struct Font {
    // Set as the last step of Load, so a face that failed halfway stays false and GetFont does not
    // hand it out.
    bool ok = false;
    std::string path;
    // info points into these bytes and Pack reads them again, so they must stay unchanged for as
    // long as the font is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float ascent = 0.f, descent = 0.f, lineGap = 0.f;       // per em
    std::unordered_map<uint32_t, float> advances;           // pixels at kBakePixels, for every glyph baked
    std::unordered_map<uint32_t, stbtt_packedchar> glyphs;  // filled with the atlas
    std::shared_ptr<Texture> atlas;
    float emScale = 0.f;  // font units to pixels at kBakePixels

    bool Load(const std::string& file)
    {
        path = file;
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened leaves data empty, which the next check catches before
        // stb_truetype reads any header.
        data.assign(std::istreambuf_iterator<char>(in), {});
        if (data.empty() ||
            !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
            Log::Error("Interface font '" + file + "' could not be read; text is not drawn");
            return false;
        }
        emScale = stbtt_ScaleForMappingEmToPixels(&info, kBakePixels);
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        // Font units become pixels through emScale and ems through the division. With 2048 units
        // to the em, an ascent of 1536 units is 1536 * 48 / 2048 = 36 pixels, or 0.75 em. The
        // descent lies below the baseline and is normally negative.
        ascent = a * emScale / kBakePixels;
        descent = d * emScale / kBakePixels;
        lineGap = g * emScale / kBakePixels;
        for (const auto& [first, last] : kRanges) {
            for (int cp = first; cp <= last; ++cp) {
                // A codepoint the face lacks gets no entry. Advance then returns 0 for it, and
                // Pack, which checks this same table, leaves it out of glyphs, so it is neither
                // measured nor drawn.
                if (!stbtt_FindGlyphIndex(&info, cp)) continue;
                int advance = 0, bearing = 0;
                stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
                advances[static_cast<uint32_t>(cp)] = emScale * advance;  // as the packer computes it
            }
        }
        ok = true;
        return true;
    }

    // Packs every glyph into coverage rows of kPackWidth; glyph places into `placed` when given.
    // Returns the rows kept (bottom row first, as textures are) and their count.
    std::vector<uint8_t> Pack(std::unordered_map<uint32_t, stbtt_packedchar>* placed, int& rowsUsed) const
    {
        std::vector<unsigned char> alpha(static_cast<size_t>(kPackWidth) * kPackHeight);
        stbtt_pack_context pack;
        stbtt_PackBegin(&pack, alpha.data(), kPackWidth, kPackHeight, 0, kPackPadding, nullptr);
        rowsUsed = 1;
        for (const auto& [first, last] : kRanges) {
            // Both ends of a range are included, hence the + 1: 32 to 383 is 352 glyphs.
            std::vector<stbtt_packedchar> chars(last - first + 1);
            // STBTT_POINT_SIZE makes the size mean the em rather than the height from ascent to
            // descent, in line with the emScale that Load computed.
            stbtt_PackFontRange(&pack, data.data(), 0, STBTT_POINT_SIZE(kBakePixels), first,
                                static_cast<int>(chars.size()), chars.data());
            for (int i = 0; i < static_cast<int>(chars.size()); ++i) {
                // y1 is the row just past the glyph, counted from the top, so the largest one plus
                // the padding tells how many rows are needed.
                rowsUsed = std::max(rowsUsed, chars[i].y1 + kPackPadding);
                if (placed && advances.count(first + i)) (*placed)[first + i] = chars[i];
            }
        }
        stbtt_PackEnd(&pack);
        // A power of two, so texel centres, and the rows each mipmap level blends, are those of the
        // full packing square: the text looks the same to the last bit.
        int height = 1;
        while (height < rowsUsed && height < kPackHeight) height *= 2;
        // For example, 700 used rows are kept as 1024. The caller needs this height to turn glyph
        // rows into texture coordinates.
        rowsUsed = height;
        // Rows flipped so that texture row 0 is the bottom.
        std::vector<uint8_t> rows(static_cast<size_t>(kPackWidth) * rowsUsed);
        for (int y = 0; y < rowsUsed; ++y) {
            // With 1024 rows, packed row 0 lands in row 1023. LayOut undoes this flip with its 1 -
            // y / height.
            std::copy_n(&alpha[static_cast<size_t>(y) * kPackWidth], kPackWidth,
                        &rows[static_cast<size_t>(rowsUsed - 1 - y) * kPackWidth]);
        }
        return rows;
    }

    // The atlas, baked on first use: one channel, as tall as the glyphs need. The backend frees the
    // copy in memory after upload; another backend (a screenshot) gets it baked again.
    const Texture& Atlas()
    {
        // Besides the texture this fills glyphs, so it must run before glyphs is searched; LayOut
        // calls it first for that reason.
        if (atlas) return *atlas;
        int rows = 0;
        std::vector<uint8_t> pixels = Pack(&glyphs, rows);
        atlas = std::make_shared<Texture>(kPackWidth, rows, "FontAtlas " + path, TextureFormat::Alpha8);
        atlas->SetPixels32(std::move(pixels));
        // The function holds this, so the font must stay at its address while the texture can
        // still ask for pixels. It passes nullptr to leave the glyph places alone, as finished
        // layouts were built from them.
        atlas->SetPixelSource([this, rows] {
            int again = 0;
            std::vector<uint8_t> made = Pack(nullptr, again);
            // A different height would no longer match the texture. The empty result then makes
            // Texture log an error and stay transparent.
            return again == rows ? made : std::vector<uint8_t>();
        });
        // Under Repeat, filtering at one edge of the atlas would blend in texels from the opposite
        // edge.
        atlas->SetWrapMode(WrapMode::Clamp);
        return *atlas;
    }

    // Advance of a codepoint in ems, kerning with the previous one.
    float Advance(uint32_t cp, uint32_t previous) const
    {
        auto it = advances.find(cp);
        if (it == advances.end()) return 0.f;
        float advance = it->second / kBakePixels;
        // 0 stands for the start of a line, where there is nothing to kern against. Kerning comes
        // in font units and takes the same path to ems as the metrics.
        if (previous)
            advance +=
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(previous), static_cast<int>(cp)) *
                emScale / kBakePixels;
        return advance;
    }
};

// One line of wrapped text, with single spaces between its words. The width is in ems, so at size
// 20 a width of 6.5 means 130 canvas units.
struct Line {
    std::vector<uint32_t> chars;
    float width = 0.f;  // ems
};

// Adds up advances and kerning without regard to size; callers multiply the sum by the font size.
// No atlas is needed for this.
float Width(const Font& font, const std::vector<uint32_t>& chars)
{
    float w = 0.f;
    uint32_t previous = 0;
    for (uint32_t cp : chars) {
        w += font.Advance(cp, previous);
        previous = cp;
    }
    return w;
}

// Splits into lines at '\n' and wraps at spaces so that no line passes maxWidth (in ems); a single
// word wider than the line stays whole.
std::vector<Line> Wrap(const Font& font, const std::vector<uint32_t>& text, float maxWidth)
{
    // Starting with one line keeps lines.back() valid, and an empty text yields one empty line.
    std::vector<Line> lines(1);
    std::vector<uint32_t> word;
    auto flushWord = [&] {
        // Makes runs of spaces collapse into one and leading spaces vanish, as a space met with no
        // word pending does nothing.
        if (word.empty()) return;
        Line& line = lines.back();
        std::vector<uint32_t> candidate = line.chars;
        if (!candidate.empty()) candidate.push_back(' ');
        candidate.insert(candidate.end(), word.begin(), word.end());
        // The joined line is measured as a whole, so that the space and the kerning around it
        // count. With a limit of 5 ems, a line of 3 and a word of 2.5 pass the limit, and the word
        // starts a new line.
        const float w = Width(font, candidate);
        if (w > maxWidth && !line.chars.empty()) {
            // The push may move the lines in memory, so the reference line must not be used after
            // it.
            lines.push_back(Line{word, Width(font, word)});
        } else {
            line.chars = std::move(candidate);
            line.width = w;
        }
        word.clear();
    };
    for (uint32_t cp : text) {
        if (cp == '\n') {
            flushWord();
            // Two line breaks in a row leave an empty line, which still takes its height in
            // LayOut.
            lines.emplace_back();
        } else if (cp == ' ') {
            flushWord();
        } else {
            word.push_back(cp);
        }
    }
    // The last word has no separator after it and would otherwise be lost.
    flushWord();
    return lines;
}

// A convex quadrilateral in target pixels (a mask's rectangle after its transform).
using ClipQuad = std::array<Vector2, 4>;

// Appends triangles to the caller's batches. toTarget is fixed for a whole Build, while clips is
// refilled for each node. Masks and vertices are both in target pixels by the time they meet, so a
// turned or scaled mask needs no special case.
struct Emitter {
    explicit Emitter(std::vector<UiBatch>& batches) : out(batches) {}

    std::vector<UiBatch>& out;
    Matrix4 toTarget{1.f};
    // The masks over the graphic being drawn; every triangle is cut to all of them.
    std::vector<ClipQuad> clips;
    // Working polygons for clipping, kept between triangles so that their memory is reused.
    std::vector<UiVertex> scratch, scratchNext;

    // Only the last batch may be extended, because batches are drawn in order and joining an
    // earlier one would change what covers what. Textures A, A, B, A therefore give three batches.
    // A null texture is matched like any other. The reference holds until the next call that
    // starts a batch.
    UiBatch& Batch(const Texture* texture)
    {
        if (out.empty() || out.back().texture != texture) out.push_back(UiBatch{texture, {}});
        return out.back();
    }
    // Takes a point of an element's own space through its world matrix and then to target pixels;
    // depth is dropped.
    UiVertex ToTarget(const Matrix4& world, Vector2 local, Vector2 uv, Color color) const
    {
        const Vector4 p = toTarget * world * Vector4(local, 0.f, 1.f);
        return UiVertex{Vector2(p), uv, color};
    }
    void Triangle(UiBatch& batch, const UiVertex& a, const UiVertex& b, const UiVertex& c)
    {
        if (clips.empty()) {
            batch.vertices.insert(batch.vertices.end(), {a, b, c});
            return;
        }
        scratch.assign({a, b, c});
        for (const ClipQuad& quad : clips) {
            ClipAgainst(quad);
            // Fewer than three corners means that nothing of the triangle is left inside this
            // mask.
            if (scratch.size() < 3) return;
        }
        // Cutting a convex shape by convex quads leaves it convex, so a fan from corner 0 covers
        // it: five corners become the triangles 0 1 2, 0 2 3 and 0 3 4.
        for (size_t i = 1; i + 1 < scratch.size(); ++i)
            batch.vertices.insert(batch.vertices.end(), {scratch[0], scratch[i], scratch[i + 1]});
    }
    // Sutherland-Hodgman against each edge of a convex quad, of either winding. Position, uv and
    // colour are all affine across a triangle, so cutting an edge interpolates them exactly.
    void ClipAgainst(const ClipQuad& quad)
    {
        // Twice the signed area, as the sum of the two triangles on either side of the diagonal.
        // Its sign gives the winding.
        const float area =
            Cross(quad[1] - quad[0], quad[2] - quad[0]) + Cross(quad[2] - quad[0], quad[3] - quad[0]);
        if (area == 0.f) {
            scratch.clear();  // a mask of no size shows nothing
            return;
        }
        const float winding = area > 0.f ? 1.f : -1.f;
        for (int e = 0; e < 4 && scratch.size() >= 3; ++e) {
            const Vector2 p = quad[e], q = quad[(e + 1) % 4];
            // Positive on the inner side of the edge. Multiplying by the winding makes that hold
            // for mirrored masks as well.
            auto side = [&](Vector2 v) { return winding * Cross(q - p, v - p); };
            scratchNext.clear();
            for (size_t i = 0; i < scratch.size(); ++i) {
                const UiVertex& from = scratch[i];
                const UiVertex& to = scratch[(i + 1) % scratch.size()];
                const float sf = side(from.position), st = side(to.position);
                // A corner on the edge itself counts as inside, so a shape that exactly fills its
                // mask is kept whole.
                if (sf >= 0.f) scratchNext.push_back(from);
                if ((sf >= 0.f) != (st >= 0.f)) {
                    // The two sides differ in sign here, so the divisor is not zero. With sf = 3
                    // and st = -1 the cut lies at t = 3 / 4 of the way.
                    const float t = sf / (sf - st);
                    scratchNext.push_back(UiVertex{glm::mix(from.position, to.position, t),
                                                   glm::mix(from.uv, to.uv, t),
                                                   glm::mix(from.color, to.color, t)});
                }
            }
            // The result of this edge is the input of the next; swapping avoids a copy.
            std::swap(scratch, scratchNext);
        }
    }
    static float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

    // uv holds (uMin, vMin, uMax, vMax), matching min and max. The two triangles share the
    // diagonal from v00 to v11, so they meet without a gap.
    void Quad(const Texture* texture, const Matrix4& world, Vector2 min, Vector2 max, Vector4 uv, Color color)
    {
        UiBatch& b = Batch(texture);
        const UiVertex v00 = ToTarget(world, min, {uv.x, uv.y}, color);
        const UiVertex v10 = ToTarget(world, {max.x, min.y}, {uv.z, uv.y}, color);
        const UiVertex v11 = ToTarget(world, max, {uv.z, uv.w}, color);
        const UiVertex v01 = ToTarget(world, {min.x, max.y}, {uv.x, uv.w}, color);
        Triangle(b, v00, v10, v11);
        Triangle(b, v00, v11, v01);
    }
};

}  // namespace

// What outlives a single Build: registered sprites, the two faces and the text layouts. The atlas
// sources point back at the fonts, which therefore must not be moved.
struct UiRenderer::Impl {
    std::unordered_map<std::string, SpriteRef> sprites;
    Font regular, bold;
    // Set after the first attempt whether it worked or not, so a missing font file is reported
    // once and not on each drawn text.
    bool regularTried = false, boldTried = false;

    // A bold face that cannot be loaded falls back to the regular one; null means that there is no
    // face to draw or measure with.
    Font* GetFont(bool wantBold)
    {
        if (wantBold) {
            if (!boldTried) bold.Load((FontDirectory() / "DejaVuSans-Bold.ttf").string());
            boldTried = true;
            if (bold.ok) return &bold;
        }
        if (!regularTried) regular.Load((FontDirectory() / "DejaVuSans.ttf").string());
        regularTried = true;
        return regular.ok ? &regular : nullptr;
    }

    // Registered sprites come before resources of the same name. Null is a valid answer: DrawImage
    // then paints a plain coloured rectangle.
    SpriteRef FindSprite(const std::string& name)
    {
        if (name.empty()) return nullptr;
        auto it = sprites.find(name);
        if (it != sprites.end()) return it->second;
        return Resources::Exists(name) ? Resources::Load<Sprite>(name) : nullptr;
    }

    void DrawImage(Emitter& e, const ui::Image& image, const Matrix4& world, Vector2 offset, Color color);
    void DrawSliced(Emitter& e, const ui::Image& image, const Sprite& sprite, const Matrix4& world,
                    Vector2 min, Vector2 max, Color color);
    void DrawText(Emitter& e, const ui::Text& text, const Matrix4& world, Vector2 offset, Color color);

    // A text's glyph quads in its rectangle's space, with what they were laid out from.
    struct PlacedGlyph {
        Vector2 min, max;
        Vector4 uv;
    };
    // The fields up to rect are copies of the inputs, which Matches compares with the text's
    // present values. Colour, world matrix and offset are absent because they are applied on
    // drawing, so fading or moving a text does not lay it out again.
    struct TextLayout {
        std::string string;
        int fontSize = 0;
        bool bold = false;
        float lineSpacing = 0.f;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
        ui::Rect rect;
        std::vector<PlacedGlyph> glyphs;
        // The value of builds when the text was last drawn, from which Build tells its age.
        uint64_t lastBuild = 0;
        bool Matches(const ui::Text& text, const ui::Rect& r, bool wantBold) const;
    };
    void LayOut(TextLayout& layout, Font& font, const ui::Text& text, const ui::Rect& r, bool wantBold);
    // Keyed by the text element; entries of texts no longer drawn are dropped now and then.
    std::unordered_map<const ui::Text*, TextLayout> layouts;
    uint64_t builds = 0;
};

void UiRenderer::Impl::DrawImage(Emitter& e, const ui::Image& image, const Matrix4& world, Vector2 offset,
                                 Color color)
{
    const ui::Rect r = image.drawRect();
    const SpriteRef sprite = FindSprite(image.sprite().name);
    const Texture* texture = sprite ? sprite->texture().get() : nullptr;
    const Vector4 uv = sprite ? sprite->uvRect() : Vector4(0.f, 0.f, 1.f, 1.f);
    Vector2 min = r.min() + offset, max = r.max() + offset;
    // A sliced image whose sprite has no border falls through to the plain quad below.
    if (image.type() == ui::Image::Type::Sliced && sprite && texture && !sprite->border().IsZero()) {
        DrawSliced(e, image, *sprite, world, min, max, color);
        return;
    }
    if (image.type() != ui::Image::Type::Filled) {
        e.Quad(texture, world, min, max, uv, color);
        return;
    }
    const float amount = image.fillAmount();
    // Returning here also keeps sweep from being 0, by which the radial fill divides.
    if (amount <= 0.f) return;
    const int origin = image.fillOrigin();
    Vector4 fuv = uv;
    switch (image.fillMethod()) {
        case ui::Image::FillMethod::Horizontal:
        case ui::Image::FillMethod::Vertical: {
            // Cut along one axis: x with the uvs' x and z, or y with their y and w.
            const int a = image.fillMethod() == ui::Image::FillMethod::Horizontal ? 0 : 1;
            if (origin == 0) {
                // With min 10, max 110 and an amount of 0.25 the filled part ends at 35; from the
                // other end it would start at 85. The uvs are cut by the same fraction, so the
                // picture is cropped and not squeezed.
                max[a] = min[a] + (max[a] - min[a]) * amount;
                fuv[a + 2] = uv[a] + (uv[a + 2] - uv[a]) * amount;
            } else {
                min[a] = max[a] - (max[a] - min[a]) * amount;
                fuv[a] = uv[a + 2] - (uv[a + 2] - uv[a]) * amount;
            }
            e.Quad(texture, world, min, max, fuv, color);
            return;
        }
        case ui::Image::FillMethod::Radial360: break;
    }
    // The sweep is cut in the rectangle's normalised square (-1..1), so that an amount covers that
    // fraction of the area whatever the aspect. Between consecutive angles of {start, corners, end}
    // the boundary is one straight edge, so each slice is one exact triangle.
    const float startAngles[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    // The origin is used as an index without a check, so it has to be 0 to 3 here.
    const float start = startAngles[origin];
    // Angles grow counterclockwise, so a clockwise sweep is negative. An amount of 0.25 clockwise
    // from the top runs from 90 to 0 degrees.
    const float sweep = amount * 360.f * (image.fillClockwise() ? -1.f : 1.f);
    std::vector<float> angles{start};
    // These corners span -675 to 765 degrees, enough for any start with a full turn either way. t
    // is the corner's place along the sweep; the strict bounds leave out corners that coincide
    // with an end. From 90 to 0 degrees just 45 is added, at t = 0.5, giving two triangles.
    for (int k = -8; k <= 8; ++k) {
        const float corner = 45.f + 90.f * k;
        const float t = (corner - start) / sweep;
        if (t > 0.f && t < 1.f) angles.push_back(corner);
    }
    // Sorting by progress along the sweep, not by angle, puts clockwise corners in falling order.
    // The start stays first.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.push_back(start + sweep);
    auto boundary = [](float degrees) {
        const float rad = degrees * kPi / 180.f;
        const Vector2 d(std::cos(rad), std::sin(rad));
        // Dividing by the larger component takes 45 degrees to (1, 1) and 30 degrees to about (1,
        // 0.577).
        return d / std::max(std::abs(d.x), std::abs(d.y));  // onto the square's edge
    };
    const Vector2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const Vector2 uvCentre((uv.x + uv.z) * 0.5f, (uv.y + uv.w) * 0.5f),
        uvHalf((uv.z - uv.x) * 0.5f, (uv.w - uv.y) * 0.5f);
    UiBatch& batch = e.Batch(texture);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector2 a = boundary(angles[i]), b = boundary(angles[i + 1]);
        // Position and uv use the same point of the normalised square, so the texture stays in
        // place while the sweep uncovers it.
        e.Triangle(batch, e.ToTarget(world, centre, uvCentre, color),
                   e.ToTarget(world, centre + a * half, uvCentre + a * uvHalf, color),
                   e.ToTarget(world, centre + b * half, uvCentre + b * uvHalf, color));
    }
}

void UiRenderer::Impl::DrawSliced(Emitter& e, const ui::Image& image, const Sprite& sprite,
                                  const Matrix4& world, Vector2 min, Vector2 max, Color color)
{
    const SpriteBorder& border = sprite.border();
    const Texture& texture = *sprite.texture();
    const Vector4 uv = sprite.uvRect();
    // Turns texture pixels into canvas units: a multiplier of 2 draws the border at half its size.
    // The multiplier must not be 0.
    const float scale = 1.f / image.pixelsPerUnitMultiplier();
    // Canvas units of each side; when two opposite corners do not fit, both shrink by the same factor.
    Vector2 low(border.left * scale, border.bottom * scale), high(border.right * scale, border.top * scale);
    for (int a = 0; a < 2; ++a) {
        const float room = max[a] - min[a], need = low[a] + high[a];
        // With room 30 and sides of 20 and 40 the factor is 0.5, leaving 10 and 20 and no middle.
        // A negative room counts as 0.
        if (need > room && need > 0.f) {
            const float f = std::max(room, 0.f) / need;
            low[a] *= f;
            high[a] *= f;
        }
    }
    // Four grid lines on each axis bound the nine cells.
    const float xs[4] = {min.x, min.x + low.x, max.x - high.x, max.x};
    const float ys[4] = {min.y, min.y + low.y, max.y - high.y, max.y};
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    // The uvs use the border before any shrinking, so a squeezed corner still shows its whole
    // picture. A left border of 16 pixels in a texture 128 wide takes 0.125 of it.
    const float us[4] = {uv.x, uv.x + border.left / w, uv.z - border.right / w, uv.z};
    const float vs[4] = {uv.y, uv.y + border.bottom / h, uv.w - border.top / h, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !image.fillCenter()) continue;
            // Cells without extent are passed over, such as those of a side with no border or a
            // middle that was squeezed away.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            e.Quad(&texture, world, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                   {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
        }
    }
}

// The size limits count only under best fit, since they have no effect otherwise. Floats are
// compared exactly, as the slightest change of the rectangle can move a line break.
bool UiRenderer::Impl::TextLayout::Matches(const ui::Text& text, const ui::Rect& r, bool wantBold) const
{
    return string == text.text() && fontSize == text.fontSize() && bold == wantBold &&
           lineSpacing == text.lineSpacing() && bestFit == text.bestFit() &&
           (!bestFit || (minSize == text.minSize() && maxSize == text.maxSize())) &&
           alignment == text.alignment() && rect.x == r.x && rect.y == r.y && rect.width == r.width &&
           rect.height == r.height;
}

void UiRenderer::Impl::LayOut(TextLayout& layout, Font& font, const ui::Text& text, const ui::Rect& r,
                              bool wantBold)
{
    // The inputs are stored together with the glyphs made from them; an input left out here would
    // make Matches wrong on the next draw.
    layout.string = text.text();
    layout.fontSize = text.fontSize();
    layout.bold = wantBold;
    layout.lineSpacing = text.lineSpacing();
    layout.bestFit = text.bestFit();
    layout.minSize = text.minSize();
    layout.maxSize = text.maxSize();
    layout.alignment = text.alignment();
    layout.rect = r;
    layout.glyphs.clear();

    const std::vector<uint32_t> chars = DecodeUtf8(text.text());
    // Subtracting the negative descent adds it: 0.75 + 0.25 + 0.2 of gap is 1.2 ems a line at a
    // spacing of 1.
    const float lineEms = (font.ascent - font.descent + font.lineGap) * text.lineSpacing();

    float size = static_cast<float>(text.fontSize());
    // Dividing by the size turns the width into ems: 200 units at size 20 leave 10 ems to a line.
    std::vector<Line> lines = Wrap(font, chars, r.width / size);
    if (text.bestFit()) {
        // The largest size whose wrapped lines fit the rectangle; the minimum when none does.
        for (int s = text.maxSize(); s >= text.minSize(); --s) {
            size = static_cast<float>(s);
            lines = Wrap(font, chars, r.width / size);
            float widest = 0.f;
            for (const Line& line : lines) widest = std::max(widest, line.width);
            // The width is tested as well, because Wrap keeps a word that is too wide whole. When
            // no size passes, size and lines are left from the last round, which used the minimum.
            if (lines.size() * lineEms * size <= r.height && widest * size <= r.width) break;
        }
    }
    const float lineHeight = lineEms * size;
    const float blockHeight = lineHeight * lines.size();
    const int anchor = static_cast<int>(text.alignment());
    // Relies on the anchors being numbered row by row: 5 gives column 2 and row 1, which is
    // right-aligned in the middle.
    const int column = anchor % 3, row = anchor / 3;  // 0 upper, 1 middle, 2 lower
    // y grows upwards, so text starts at the top edge and goes down. In the middle row, a height
    // of 100 with a block of 40 puts the top at 70, leaving 30 on both sides.
    float top = r.y + r.height;
    if (row == 1) top = r.y + (r.height + blockHeight) * 0.5f;
    if (row == 2) top = r.y + blockHeight;

    // Glyph metrics are in pixels at the baked size; at font size 24 they are halved.
    const float scale = size / kBakePixels;
    const Texture& atlasTexture = font.Atlas();
    const float atlasWidth = static_cast<float>(atlasTexture.width());
    const float atlasHeight = static_cast<float>(atlasTexture.height());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = r.x;
        if (column == 1) x = r.x + (r.width - line.width * size) * 0.5f;
        if (column == 2) x = r.x + r.width - line.width * size;
        // With top 100, a line height of 24 and an ascent of 0.75 at size 20, the second line's
        // baseline is 100 - 24 - 15 = 61.
        const float baseline = top - li * lineHeight - font.ascent * size;
        uint32_t previous = 0;
        for (uint32_t cp : line.chars) {
            auto it = font.glyphs.find(cp);
            // Skipped before previous is updated, so the next glyph is kerned against the last one
            // that was placed.
            if (it == font.glyphs.end()) continue;
            if (previous)
                x += stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(previous),
                                                   static_cast<int>(cp)) *
                     font.emScale * scale;
            const stbtt_packedchar& g = it->second;
            // A glyph without pixels, such as a space, gets no quad but still moves the pen below.
            if (g.x1 > g.x0) {
                // The packer's offsets grow downwards from the baseline, so they are subtracted
                // and yoff2 gives the lower edge. The atlas is stored upside down relative to
                // them: in 1024 rows, y0 = 100 and y1 = 140 become v from about 0.863 to 0.902.
                layout.glyphs.push_back(PlacedGlyph{Vector2(x + g.xoff * scale, baseline - g.yoff2 * scale),
                                                    Vector2(x + g.xoff2 * scale, baseline - g.yoff * scale),
                                                    Vector4(g.x0 / atlasWidth, 1.f - g.y1 / atlasHeight,
                                                            g.x1 / atlasWidth, 1.f - g.y0 / atlasHeight)});
            }
            x += g.xadvance * scale;
            previous = cp;
        }
    }
}

void UiRenderer::Impl::DrawText(Emitter& e, const ui::Text& text, const Matrix4& world, Vector2 offset,
                                Color color)
{
    if (text.text().empty()) return;
    const bool wantBold =
        text.fontStyle() == ui::Text::FontStyle::Bold || text.fontStyle() == ui::Text::FontStyle::BoldItalic;
    // BoldItalic gets the bold face as it is, without a slant.
    Font* font = GetFont(wantBold);
    if (!font) return;
    const ui::Rect r = text.rectTransform()->rect();
    // Laid out again only when what decides the layout changed (an outline's copies reuse it too).
    TextLayout& layout = layouts[&text];
    layout.lastBuild = builds;
    // The key is only an address, but comparing the inputs means that an entry left there by
    // another text is reused just when it would come out the same. A new entry holds an empty
    // string and cannot match, as empty texts have already returned.
    if (!layout.Matches(text, r, wantBold)) LayOut(layout, *font, text, r, wantBold);
    // Read after the layout, because it is LayOut that has the atlas baked.
    const Texture* atlas = font->atlas.get();
    for (const PlacedGlyph& g : layout.glyphs)
        e.Quad(atlas, world, g.min + offset, g.max + offset, g.uv, color);
}

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined after Impl, since unique_ptr needs the complete type to delete it.
UiRenderer::~UiRenderer() = default;

void UiRenderer::RegisterSprite(const std::string& name, SpriteRef sprite)
{
    impl_->sprites[name] = std::move(sprite);
}

// Measures a single line without wrapping; a line break has no glyph and adds nothing. Without a
// usable font the width is 0.
float UiRenderer::MeasureLine(std::string_view utf8, float size, bool bold)
{
    Font* font = impl_->GetFont(bold);
    return font ? Width(*font, DecodeUtf8(utf8)) * size : 0.f;
}

void UiRenderer::Build(World& world, std::vector<UiBatch>& out, int targetWidth, int targetHeight)
{
    auto* events = world.FindSubsystem<ui::EventSystem>();
    // The canvases are reached through the event system, so a world without one has no interface
    // to draw.
    if (!events) return;
    Emitter e(out);
    // Canvases are laid out in Screen units. With a Screen of 540x960 and a target of 1080x1920
    // both axes are doubled.
    e.toTarget = glm::scale(Matrix4(1.f), Vector3(static_cast<float>(targetWidth) / Screen::width(),
                                                  static_cast<float>(targetHeight) / Screen::height(), 1.f));
    // Layouts of texts that were not drawn for a while go.
    constexpr uint64_t kLayoutKeptBuilds = 120;
    // The sweep runs on every 120th build. A text last drawn at build 100 is 20 builds old at 120
    // and stays; at 240 it is 140 old and goes. If it is drawn again later, it is simply laid out
    // anew.
    if (++impl_->builds % kLayoutKeptBuilds == 0) {
        std::erase_if(impl_->layouts, [this](const auto& entry) {
            return impl_->builds - entry.second.lastBuild > kLayoutKeptBuilds;
        });
    }
    for (ui::Canvas* canvas : events->CanvasesInSortOrder()) {
        canvas->Walk([&](const ui::Canvas::Node& node) {
            e.clips.clear();
            // Climbs from the nearest mask to the one above it through the mask's parent, so
            // nested masks all apply.
            for (const ui::Canvas::Node* mask = node.clip; mask;
                 mask = mask->parent ? mask->parent->clip : nullptr) {
                const ui::Rect m = mask->localRect;
                ClipQuad quad;
                // Listed around the rectangle, because ClipAgainst takes neighbouring corners as
                // edges.
                const Vector2 corners[4] = {m.min(), {m.max().x, m.min().y}, m.max(), {m.min().x, m.max().y}};
                for (int k = 0; k < 4; ++k)
                    quad[k] = Vector2(e.toTarget * mask->world * Vector4(corners[k], 0.f, 1.f));
                e.clips.push_back(quad);
            }
            for (auto& component : node.rect->gameObject().components()) {
                auto* graphic = ComponentCast<ui::Graphic>(component.get());
                if (!graphic || !graphic->enabled()) continue;
                const auto* image = ComponentCast<const ui::Image>(graphic);
                const auto* text = ComponentCast<const ui::Text>(graphic);
                // Other kinds of graphic produce no triangles here.
                if (!image && !text) continue;
                const Matrix4& world = node.world;
                const Color color = graphic->finalColor();
                auto draw = [&](Vector2 offset, Color c) {
                    // Nothing to see (a tap area): its blended pixels would come out as they were.
                    if (c.a <= 0.f) return;
                    if (image) impl_->DrawImage(e, *image, world, offset, c);
                    if (text) impl_->DrawText(e, *text, world, offset, c);
                };
                // The outline is four copies of the graphic in the outline's colour, shifted
                // diagonally by the effect distance. They go first so that the graphic itself
                // covers their middle.
                if (const auto* outline = graphic->GetComponent<ui::Outline>();
                    outline && outline->enabled()) {
                    const Vector2 d = outline->effectDistance();
                    const Color c = outline->finalColor();
                    for (Vector2 offset :
                         {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)}) {
                        draw(offset, c);
                    }
                }
                draw(Vector2(0.f), color);
            }
        });
    }
}

// Affects faces that have not been tried yet. GetFont loads each face once per renderer, so this
// has to be called before the first text is measured or drawn.
void UiRenderer::SetFontDirectory(const std::filesystem::path& directory)
{
    FontDirectory() = directory;
}

}  // namespace engine
