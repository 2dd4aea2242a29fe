// The CPU backend drawing a screen shaped like the loading screen at 540 x 960: an opaque panel over
// the whole screen, a 128 x 128 icon shown at 210 x 210, a nine-sliced bar and 16 glyphs from a
// one-channel 2048 x 512 atlas. This is what a window's first frame costs in drawing, before GL.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/cpu/CpuBackend.h"

using namespace engine;

namespace {

// Appends one rectangle as two triangles, six vertices with no index list. The corner "from" is
// the lower left and "to" the upper right, and the texture coordinates follow the same corners.
void AddQuad(UiBatch& batch, Vector2 from, Vector2 to, Vector2 uvFrom, Vector2 uvTo, Color color)
{
    const UiVertex bl{from, uvFrom, color}, br{{to.x, from.y}, {uvTo.x, uvFrom.y}, color};
    const UiVertex tl{{from.x, to.y}, {uvFrom.x, uvTo.y}, color}, tr{to, uvTo, color};
    batch.vertices.insert(batch.vertices.end(), {bl, br, tr, bl, tr, tl});
}

void BM_CpuLoadingScreen540x960(benchmark::State& state)
{
    Texture icon(128, 128, "icon");
    Texture bar(128, 128, "bar");
    Texture atlas(2048, 512, "atlas", TextureFormat::Alpha8);
    std::vector<uint8_t> coverage(2048 * 512);
    // Gives neighbouring pixels different coverage, from 0 to 250: the values run 0, 37, 74 and so
    // on, and the eighth is 259 % 251 = 8.
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<uint8_t>((i * 37) % 251);
    atlas.SetPixels32(std::move(coverage));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // 63.5 is the middle of pixels 0 to 127. The icon becomes a disc of radius 60 with a
            // hard edge, so its quad has both opaque and fully transparent pixels.
            const float r = std::hypot(static_cast<float>(x) - 63.5f, static_cast<float>(y) - 63.5f);
            icon.SetPixel(x, y, Color(0.95f, 0.96f, 1.f, r < 60.f ? 1.f : 0.f));
            bar.SetPixel(x, y, Color(0.1f, 0.12f, 0.25f, 1.f));
        }
    }
    std::vector<UiBatch> batches(4);
    // This batch is given no texture, unlike the three after it.
    AddQuad(batches[0], {0.f, 0.f}, {540.f, 960.f}, {0.f, 0.f}, {1.f, 1.f}, Color(0.33f, 0.55f, 0.86f, 1.f));
    batches[1].texture = &icon;
    AddQuad(batches[1], {165.f, 520.f}, {375.f, 730.f}, {0.f, 0.f}, {1.f, 1.f}, Color(1.f));
    batches[2].texture = &bar;
    for (int i = 0; i < 9; ++i) {
        // Nine pieces of 43 side by side, from x = 75 to 462, each showing the whole bar texture.
        const float x = 75.f + 43.f * static_cast<float>(i);
        AddQuad(batches[2], {x, 190.f}, {x + 43.f, 235.f}, {0.f, 0.f}, {1.f, 1.f}, Color(1.f));
    }
    batches[3].texture = &atlas;
    for (int i = 0; i < 16; ++i) {
        const float x = 140.f + 16.f * static_cast<float>(i);
        // Each glyph samples about 14 x 61 texels (0.007 of 2048 by 0.12 of 512) for a 14 x 60
        // quad, so the atlas is drawn at nearly its own size.
        const float u = static_cast<float>(i) * 0.01f;
        AddQuad(batches[3], {x, 400.f}, {x + 14.f, 460.f}, {u, 0.1f}, {u + 0.007f, 0.22f},
                Color(0.2f, 0.2f, 0.2f, 1.f));
    }
    CameraView view;
    view.background = Color(0.3f, 0.5f, 0.9f, 1.f);
    CpuBackend backend(540, 960);
    // Textures and batches are built once above; an iteration is one whole frame, from clearing to
    // the finished pixels.
    for (auto _ : state) {
        backend.BeginFrame();
        backend.DrawCamera(view, LightSettings{});
        backend.DrawUi(batches);
        backend.EndFrame();
        benchmark::DoNotOptimize(backend.frame().rgba.data());
    }
    state.SetLabel("540 x 960, one full-screen panel, an icon, a bar, 16 glyphs");
}
BENCHMARK(BM_CpuLoadingScreen540x960)->Unit(benchmark::kMillisecond);

}  // namespace
