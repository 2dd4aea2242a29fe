/*
 * Paints UI triangles in software into an RGBA byte frame, four bytes a pixel, with no 3D scene
 * behind them. A frame starts as opaque black, a camera with a solid background may repaint it,
 * and the UI batches are then blended on top in the order given, so these calls must come in that
 * order. Each batch's texture is first copied into a cached chain of levels, rebuilt when the
 * texture's version changes. Every triangle is then clipped to the frame, walked row by row with
 * edge functions, and sampled, tinted and blended per pixel. Vertex positions are taken directly
 * as frame pixels.
 */
#include "engine/render/cpu/CpuBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/MipHalving.h"

namespace engine {

namespace {

uint8_t ToByte(float value)
{
    // Adding a half before the cast rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 =
    // 128.
    return static_cast<uint8_t>(std::clamp(value, 0.f, 1.f) * 255.f + 0.5f);
}

int Wrap(int i, int size, WrapMode mode)
{
    // A negative index turns into a huge unsigned value, so one comparison rejects both ends. The
    // size must be positive.
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;
    if (mode == WrapMode::Clamp) return std::clamp(i, 0, size - 1);
    // The remainder keeps the sign of i, so a negative one is moved up by a full size: for size 4,
    // -1 stays -1 and becomes 3, while 5 becomes 1.
    i %= size;
    return i < 0 ? i + size : i;
}

// Far outside the texture a coordinate only needs to stay an integer once scaled.
float Bounded(float coordinate)
{
    // Sampling casts the scaled coordinate to int, which is undefined for NaN, infinity or a value
    // out of range. At the limit a texture 16384 wide still gives 2^30, which fits.
    return std::isfinite(coordinate) ? std::clamp(coordinate, -65536.f, 65536.f) : 0.f;
}

// Row 0 of a level is its bottom row, as v = 0 is.
Color Texel(const uint8_t* texels, int width, int channels, int x, int y)
{
    const uint8_t* t =
        texels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                     static_cast<size_t>(channels);
    constexpr float kToUnit = 1.f / 255.f;
    // A one-channel texture holds coverage only: white here lets the vertex colour pass through
    // the later multiplication, with the byte scaling its alpha. Any other channel count is read
    // as four bytes.
    if (channels == 1) return Color(1.f, 1.f, 1.f, t[0] * kToUnit);
    return Color(t[0] * kToUnit, t[1] * kToUnit, t[2] * kToUnit, t[3] * kToUnit);
}

// The colour over the pixel, the way GL blends it: SRC_ALPHA, ONE_MINUS_SRC_ALPHA for the colour,
// ONE, ONE_MINUS_SRC_ALPHA for the alpha.
void Blend(uint8_t* pixel, const Color& c)
{
    // Written as a negation so that a NaN alpha is dropped along with zero and negative ones.
    if (!(c.a > 0.f)) return;
    // The division by 255 is folded in here, so the stored bytes join the sum already scaled to
    // 0..1. White at alpha 0.5 over a black byte gives 0.5, stored as 128.
    const float keep = (1.f - std::min(c.a, 1.f)) / 255.f;
    pixel[0] = ToByte(c.r * c.a + pixel[0] * keep);
    pixel[1] = ToByte(c.g * c.a + pixel[1] * keep);
    pixel[2] = ToByte(c.b * c.a + pixel[2] * keep);
    pixel[3] = ToByte(c.a + pixel[3] * keep);
}

}  // namespace

CpuBackend::CpuBackend(int width, int height)
{
    Resize(width, height);
}

void CpuBackend::Resize(int width, int height)
{
    // At least one pixel each way, so the buffer is never empty.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the pixels; a changed one starts again from all zeros, with nothing
    // carried over.
    if (width == frame_.width && height == frame_.height) return;
    frame_.width = width;
    frame_.height = height;
    frame_.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

bool CpuBackend::BeginFrame()
{
    // Stays as the backdrop when the camera's clear flags are not SolidColor.
    Fill(Color(0.f, 0.f, 0.f, 1.f));
    return true;
}

void CpuBackend::DrawCamera(const CameraView& view, const LightSettings& /*light*/)
{
    if (view.clearFlags == CameraClearFlags::SolidColor) Fill(view.background);
}

void CpuBackend::DrawUi(const std::vector<UiBatch>& batches)
{
    for (const UiBatch& batch : batches) {
        const Sampled* texture = Prepare(batch.texture);
        // Vertices left over after the last whole triangle are ignored: 7 vertices draw 2
        // triangles.
        const size_t count = batch.vertices.size() / 3 * 3;
        for (size_t i = 0; i < count; i += 3)
            DrawTriangle(batch.vertices[i], batch.vertices[i + 1], batch.vertices[i + 2], texture);
    }
}

void CpuBackend::Fill(Color color)
{
    // Converted once, then copied over every pixel without blending, so the frame's alpha is
    // replaced too.
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    uint8_t* pixel = frame_.rgba.data();
    for (uint8_t* end = pixel + frame_.rgba.size(); pixel != end; pixel += 4)
        std::copy(rgba, rgba + 4, pixel);
}

const CpuBackend::Sampled* CpuBackend::Prepare(const Texture* texture)
{
    if (!texture) return nullptr;
    Sampled& sampled = textures_[texture];
    // An entry just created by the lookup has no levels and is therefore built whatever its
    // version says. Filter and wrap mode are copied along with the pixels, so they too are
    // refreshed only on a rebuild.
    if (!sampled.levels.empty() && sampled.version == texture->version()) return &sampled;
    sampled.version = texture->version();
    sampled.channels = texture->bytesPerPixel();
    sampled.filter = texture->filterMode();
    sampled.wrap = texture->wrapMode();
    int w = texture->width(), h = texture->height();
    sampled.levels.clear();
    sampled.levels.reserve(static_cast<size_t>(std::log2(std::max(w, h))) + 2);
    // The pixels stay in memory: the GL backend that takes over next uploads them without painting
    // them again, and releases them then.
    sampled.levels.push_back({w, h, texture->pixels32()});
    // Point sampling reads only level 0, so it gets no smaller levels. The loop ends because
    // HalveInto brings w and h down to the new level's size, which is also what is stored below.
    while (sampled.filter == FilterMode::Bilinear && (w > 1 || h > 1)) {
        Level next;
        HalveInto(sampled.levels.back().texels.data(), w, h, sampled.channels, next.texels);
        next.width = w;
        next.height = h;
        sampled.levels.push_back(std::move(next));
    }
    return &sampled;
}

Color CpuBackend::Bilinear(const Sampled& texture, const Level& level, float u, float v)
{
    // Texel centres lie at half coordinates, hence the shift. With width 4, u = 0.5 gives 1.5, an
    // even mix of texels 1 and 2; u = 0 gives -0.5, which mixes texels -1 and 0 after wrapping.
    const float s = u * static_cast<float>(level.width) - 0.5f,
                t = v * static_cast<float>(level.height) - 0.5f;
    // Floor rather than a plain cast keeps the mixing fractions in 0..1 for negative coordinates
    // as well.
    const float fs = std::floor(s), ft = std::floor(t);
    const int i = static_cast<int>(fs), j = static_cast<int>(ft);
    const int x0 = Wrap(i, level.width, texture.wrap), x1 = Wrap(i + 1, level.width, texture.wrap);
    const int y0 = Wrap(j, level.height, texture.wrap), y1 = Wrap(j + 1, level.height, texture.wrap);
    const uint8_t* texels = level.texels.data();
    const int n = texture.channels;
    const Color bottom =
        glm::mix(Texel(texels, level.width, n, x0, y0), Texel(texels, level.width, n, x1, y0), s - fs);
    const Color top =
        glm::mix(Texel(texels, level.width, n, x0, y1), Texel(texels, level.width, n, x1, y1), s - fs);
    return glm::mix(bottom, top, t - ft);
}

Color CpuBackend::Sample(const Sampled& texture, float u, float v, float lod)
{
    const Level& base = texture.levels[0];
    if (texture.filter == FilterMode::Point) {
        const int x =
            Wrap(static_cast<int>(std::floor(u * static_cast<float>(base.width))), base.width, texture.wrap);
        const int y = Wrap(static_cast<int>(std::floor(v * static_cast<float>(base.height))), base.height,
                           texture.wrap);
        return Texel(base.texels.data(), base.width, texture.channels, x, y);
    }
    if (lod <= 0.f) return Bilinear(texture, base, u, v);
    // The whole part picks the level and the fraction mixes in the next smaller one: 1.25 is level
    // 1 with a quarter of level 2. The caller caps lod at the last index, where there is no next
    // level to mix.
    const size_t level = static_cast<size_t>(lod);
    const Color near = Bilinear(texture, texture.levels[level], u, v);
    if (level + 1 >= texture.levels.size()) return near;
    return glm::mix(near, Bilinear(texture, texture.levels[level + 1], u, v),
                    lod - static_cast<float>(level));
}

void CpuBackend::DrawTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const Sampled* texture)
{
    const Vector2 pa = a.position, pb = b.position, pc = c.position;
    // Twice the signed area; the sign tells the winding, and both windings are drawn.
    const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    // Slivers and NaN or infinite positions stop here, before the division by the area below.
    if (!(std::abs(area) > 1e-8f) || !std::isfinite(area)) return;
    const int width = frame_.width, height = frame_.height;
    // Pixels whose centres the triangle may cover.
    const float minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
    const float minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
    if (maxX <= 0.f || maxY <= 0.f || minX >= static_cast<float>(width) || minY >= static_cast<float>(height))
        return;
    // Pixel x has its centre at x + 0.5. A triangle from 2.3 to 5.2 gives ceil(1.8) = 2 and
    // floor(4.7) = 4, the columns centred at 2.5 to 4.5.
    const int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    const int x1 = std::min(width - 1, static_cast<int>(std::floor(maxX - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int y1 = std::min(height - 1, static_cast<int>(std::floor(maxY - 0.5f)));
    if (x0 > x1 || y0 > y1) return;

    // Edge functions, positive inside whichever way the triangle winds. A pixel centre exactly on an
    // edge belongs to one side only (the two triangles of a quad walk their shared edge in opposite
    // directions), so nothing is blended twice.
    const float sign = area > 0.f ? 1.f : -1.f;
    struct Edge {
        float stepX, stepY, origin;
        bool ownsTies;
    };
    const auto edge = [sign](Vector2 from, Vector2 to) {
        const float dx = (to.x - from.x) * sign, dy = (to.y - from.y) * sign;
        // Reversing an edge flips the sign of dy, or of dx when dy is zero, so exactly one of the
        // two directions owns the ties.
        return Edge{-dy, dx, dx * -from.y - dy * -from.x, dy < 0.f || (dy == 0.f && dx > 0.f)};
    };
    // Each edge is named after the vertex opposite it. Its value is zero along the edge and |area|
    // at that vertex, so multiplying by toWeight gives the vertex's interpolation weight.
    const Edge ea = edge(pb, pc), eb = edge(pc, pa), ec = edge(pa, pb);
    const float toWeight = 1.f / std::abs(area);

    const bool flat = a.color == b.color && b.color == c.color;
    // Trilinear level of detail: an affine mapping shrinks the texture by the same amount everywhere.
    float lod = 0.f;
    if (texture && texture->filter == FilterMode::Bilinear && texture->levels.size() > 1) {
        const float tw = static_cast<float>(texture->levels[0].width);
        const float th = static_cast<float>(texture->levels[0].height);
        // Length, in level 0 texels, of the move through the texture for one pixel along x or y,
        // depending on which step is passed in.
        const auto gradient = [&](float step(const Edge&)) {
            const float du = (step(ea) * a.uv.x + step(eb) * b.uv.x + step(ec) * c.uv.x) * toWeight * tw;
            const float dv = (step(ea) * a.uv.y + step(eb) * b.uv.y + step(ec) * c.uv.y) * toWeight * th;
            return std::sqrt(du * du + dv * dv);
        };
        const float rho = std::max(gradient([](const Edge& e) { return e.stepX; }),
                                   gradient([](const Edge& e) { return e.stepY; }));
        // A texture 256 texels wide drawn 64 pixels wide has rho 4 and so lod 2, the level 64
        // wide. Magnified textures stay at level 0.
        if (rho > 1.f) lod = std::min(std::log2(rho), static_cast<float>(texture->levels.size() - 1));
    }

    // An untextured triangle of one colour is the same on every pixel; opaque, it is only written.
    const bool solid = !texture && flat;
    const uint8_t opaque[4] = {ToByte(a.color.r), ToByte(a.color.g), ToByte(a.color.b), 255};
    const bool overwrite = solid && a.color.a >= 1.f;
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f, px = static_cast<float>(x0) + 0.5f;
        float wa = ea.origin + ea.stepX * px + ea.stepY * py;
        float wb = eb.origin + eb.stepX * px + eb.stepY * py;
        float wc = ec.origin + ec.stepX * px + ec.stepY * py;
        // The row's span from the edges, a pixel wider each side; the exact test is per pixel below.
        float from = static_cast<float>(x0), to = static_cast<float>(x1);
        // Solves each edge for the column where it crosses zero, counted from x0. With w = -3 and
        // stepX = 2 the crossing is at 1.5, so the search starts at floor(1.5) - 1 = 0. An edge
        // that is constant along the row either leaves the span alone or empties it.
        for (const auto& [e, w] : {std::pair{&ea, wa}, std::pair{&eb, wb}, std::pair{&ec, wc}}) {
            if (e->stepX > 0.f) {
                from = std::max(from, static_cast<float>(x0) + std::floor(-w / e->stepX) - 1.f);
            } else if (e->stepX < 0.f) {
                to = std::min(to, static_cast<float>(x0) + std::ceil(w / -e->stepX) + 1.f);
            } else if (w < 0.f) {
                to = from - 1.f;
            }
        }
        if (!(from <= to)) continue;
        // A triangle covers one run of each row: find its ends, then draw the run without tests.
        const auto inside = [&](int x) {
            const float dx = static_cast<float>(x - x0);
            const float va = wa + ea.stepX * dx, vb = wb + eb.stepX * dx, vc = wc + ec.stepX * dx;
            return va >= 0.f && vb >= 0.f && vc >= 0.f && (va != 0.f || ea.ownsTies) &&
                   (vb != 0.f || eb.ownsTies) && (vc != 0.f || ec.ownsTies);
        };
        // Both ends lie within x0..x1 here, so the casts are in range and the run stays inside the
        // frame.
        int start = static_cast<int>(from), end = static_cast<int>(to);
        while (start <= end && !inside(start)) ++start;
        while (end >= start && !inside(end)) --end;
        if (start > end) continue;
        uint8_t* pixel = frame_.rgba.data() + (static_cast<size_t>(y) * width + start) * 4;
        if (overwrite) {
            for (int x = start; x <= end; ++x, pixel += 4) std::copy(opaque, opaque + 4, pixel);
            continue;
        }
        if (solid) {
            for (int x = start; x <= end; ++x, pixel += 4) Blend(pixel, a.color);
            continue;
        }
        // The edge values were taken at column x0; this moves them to the first covered pixel, and
        // the loop then advances them by one step a pixel.
        const float skip = static_cast<float>(start - x0);
        wa += ea.stepX * skip;
        wb += eb.stepX * skip;
        wc += ec.stepX * skip;
        for (int x = start; x <= end; ++x, pixel += 4, wa += ea.stepX, wb += eb.stepX, wc += ec.stepX) {
            const float la = wa * toWeight, lb = wb * toWeight, lc = wc * toWeight;
            Color colour = flat ? a.color : la * a.color + lb * b.color + lc * c.color;
            if (texture) {
                const float u = Bounded(la * a.uv.x + lb * b.uv.x + lc * c.uv.x);
                const float v = Bounded(la * a.uv.y + lb * b.uv.y + lc * c.uv.y);
                colour *= Sample(*texture, u, v, lod);
            }
            Blend(pixel, colour);
        }
    }
}

}  // namespace engine
