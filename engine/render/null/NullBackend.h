#pragma once

#include <cstdint>

#include "engine/render/RenderBackend.h"

namespace engine {

// The headless default: keeps a target size and produces no pixels. It is handed the frame's draw
// lists only when it counts them (SetCounting, for tests of what would be drawn); otherwise the
// render system skips that work and the counts stay 0.
class NullBackend final : public RenderBackend {
public:
    explicit NullBackend(int width = 540, int height = 960);

    bool WantsFrames() const override { return counting_; }
    void SetCounting(bool counting) { counting_ = counting; }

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
    bool counting_ = false;
};

}  // namespace engine
