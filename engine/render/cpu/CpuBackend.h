#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws on the processor into an RGBA8 picture (row 0 at the bottom): each camera's clear colour,
// then the interface batches as the GL backend draws them (texture times vertex colour, blended over
// with its alpha; bilinear, trilinear between box-filtered mip levels when shrunk). Meshes are not
// drawn. It shows a screen of interface only, such as a window's loading screen while GL is still
// starting, without any GL.
class CpuBackend final : public RenderBackend {
public:
    explicit CpuBackend(int width = 540, int height = 960);

    const char* name() const override { return "cpu"; }
    int width() const override { return frame_.width; }
    int height() const override { return frame_.height; }
    void Resize(int width, int height) override;

    bool BeginFrame() override;
    // Clears to the background when the camera clears with a colour; its items are not drawn.
    void DrawCamera(const CameraView& view, const LightSettings& light) override;
    void DrawUi(const std::vector<UiBatch>& batches) override;
    void EndFrame() override {}
    Image ReadPixels() override { return frame_; }

    // The picture drawn so far, without a copy: the last finished frame between frames.
    const Image& frame() const { return frame_; }

private:
    // A texture's levels as sampled, made on first use and again when its version changes.
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> texels;
    };
    struct Sampled {
        uint64_t version = 0;
        int channels = 4;  // 1: coverage, read as white with that alpha
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Repeat;
        std::vector<Level> levels;
    };

    const Sampled* Prepare(const Texture* texture);
    static Color Bilinear(const Sampled& texture, const Level& level, float u, float v);
    // lod: log2 of how many texels of level 0 fall on one pixel (0 or less: magnified).
    static Color Sample(const Sampled& texture, float u, float v, float lod);
    void Fill(Color color);
    void DrawTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const Sampled* texture);

    Image frame_;
    std::unordered_map<const Texture*, Sampled> textures_;
};

}  // namespace engine
