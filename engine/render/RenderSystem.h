#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UiRenderer.h"

namespace engine {

class Camera;
class Renderer;
class VirtualCamera;

// The world's drawing service. Created on first use (a renderer or camera being enabled does it) and
// hooked on FramePhase::Render: each frame it hands every enabled camera's view, in order of depth, to
// the backend, then the interface. The backend is the null one until another is set, so headless
// worlds draw nothing and need no GL, and build no draw lists either.
class RenderSystem final : public WorldSubsystem {
public:
    // What was drawn in the last frame, per camera in drawing order (renderer instance ids). Empty
    // (frame number aside) while the backend wants no frames.
    struct CameraRecord {
        int cameraId = 0;
        std::vector<int> mainPass;
        std::vector<int> overlayPass;
    };
    struct FrameRecord {
        int64_t frame = -1;
        std::vector<CameraRecord> cameras;
        size_t uiBatches = 0;
    };

    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    RenderBackend& backend() { return *backend_; }
    const RenderBackend& backend() const { return *backend_; }
    // Replaces the backend and returns the previous one; null puts a null backend back.
    std::unique_ptr<RenderBackend> SetBackend(std::unique_ptr<RenderBackend> backend);

    // Draws one frame now (the Render phase calls this once per frame).
    void Render();
    // When set, every frame first resizes the backend to Screen's size (a window's drawable area).
    void SetFollowScreenSize(bool follow) { followScreen_ = follow; }
    bool followsScreenSize() const { return followScreen_; }
    const FrameRecord& lastFrame() const { return lastFrame_; }

    LightSettings& light() { return light_; }

    // Called at the start of every frame that is drawn (after the backend accepted it, before any
    // camera is prepared): posing models only when they are seen costs headless runs nothing.
    int AddPreDrawHook(std::function<void()> hook);
    void RemovePreDrawHook(int id);

    // Interface drawers add triangle batches after the 3D cameras, in the order they were added.
    using UiDrawer = std::function<void(std::vector<UiBatch>& out, int width, int height)>;
    int AddUiDrawer(UiDrawer drawer);
    void RemoveUiDrawer(int id);
    // Draws the world's canvases after the drawers' batches.
    UiRenderer& ui() { return ui_; }

    // --- registration by the components (while enabled and active) ---
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // In order of enabling.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    // The enabled virtual camera with the highest priority (the latest enabled among equals), or null.
    VirtualCamera* LiveVirtualCamera() const;
    uint64_t NextActivationSerial() { return ++activationSerial_; }

private:
    void BuildView(const Camera& camera, float aspect, CameraView& view, CameraRecord& record);

    World& world_;
    int systemId_ = 0;
    std::unique_ptr<RenderBackend> backend_;
    LightSettings light_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<std::pair<int, UiDrawer>> uiDrawers_;
    int nextUiDrawerId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> preDrawHooks_;
    std::vector<std::pair<int, std::function<void()>>> addedHooks_;
    int nextPreDrawHookId_ = 1;
    bool runningHooks_ = false;
    uint64_t activationSerial_ = 0;
    bool followScreen_ = false;
    UiRenderer ui_;
    FrameRecord lastFrame_;
    std::vector<DrawItem> scratch_;
};

}  // namespace engine
