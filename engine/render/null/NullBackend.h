#pragma once

#include <cstdint>

#include "engine/render/RenderBackend.h"

namespace engine {

// The headless default: keeps a target size and counts what it was asked to draw, produces no pixels.
class NullBackend final : public RenderBackend {
public:
    explicit NullBackend(int width = 540, int height = 960);

    const char* name() const override { return "null"; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void Resize(int width, int height) override;

    bool BeginFrame() override;
    void DrawCamera(const CameraView& view, const LightSettings& light) override;
    void DrawUi(const std::vector<UiBatch>& batches) override;
    void EndFrame() override {}
    Image ReadPixels() override { return {}; }

    int64_t framesBegun() const { return frames_; }
    // Items and UI triangles handed over since the frame began.
    int64_t itemsThisFrame() const { return items_; }
    int64_t uiTrianglesThisFrame() const { return uiTriangles_; }

private:
    int width_;
    int height_;
    int64_t frames_ = 0;
    int64_t items_ = 0;
    int64_t uiTriangles_ = 0;
};

}  // namespace engine
