#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws with OpenGL 3.3 core. Every frame goes into a framebuffer object of the target size (colour
// RGBA8, depth 24 + stencil 8), so a window and an offscreen context share all the drawing code; for a
// window, EndFrame copies the result to the default framebuffer and the window swaps.
// Meshes and textures are uploaded on first use and again when their version changes.
class GlBackend final : public RenderBackend {
public:
    // With a context of its own (EGL surfaceless, no display needed). Null plus one error line when
    // offscreen GL is not available here.
    static std::unique_ptr<GlBackend> CreateOffscreen(int width, int height);
    // With the GL context current on this thread (the window's); EndFrame copies to framebuffer 0.
    // makeCurrent, when given, makes that context current again before each frame (another context,
    // such as a screenshot's, may have been made current in between). Null plus one error line when
    // the context is not 3.3 core capable.
    static std::unique_ptr<GlBackend> CreateForCurrentContext(int width, int height,
                                                              std::function<bool()> makeCurrent = {});
    ~GlBackend() override;

    const char* name() const override { return "gl"; }
    int width() const override;
    int height() const override;
    void Resize(int width, int height) override;

    bool BeginFrame() override;
    void DrawCamera(const CameraView& view, const LightSettings& light) override;
    void DrawUi(const std::vector<UiBatch>& batches) override;
    void EndFrame() override;
    Image ReadPixels() override;

    // The GL_RENDERER and GL_VERSION strings ("llvmpipe ...", "4.5 (Core Profile) Mesa ...").
    std::string description() const;

    // What the last finished frame handed to the rasteriser, after culling: draws and triangles of
    // the shadow pass and of the cameras' passes.
    struct FrameStats {
        int shadowDraws = 0;
        int64_t shadowTriangles = 0;
        int draws = 0;
        int64_t triangles = 0;
    };
    FrameStats lastFrameStats() const;

private:
    struct Impl;
    explicit GlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
