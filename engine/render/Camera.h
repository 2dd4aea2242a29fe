#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct Ray {
    Vector3 origin{0.f};
    Vector3 direction{0.f, 0.f, 1.f};
};

// Draws the world from its object's pose (looking along +Z, +Y up) into the whole render target.
// Cameras draw in order of depth (lower first), each clearing as its clearFlags say. Within a camera,
// everything on a layer in cullingMask is drawn except the always-on-top layer; then the depth buffer
// is cleared and the always-on-top layer (10) is drawn, so those objects show through walls.
class Camera final : public Behaviour {
public:
    static constexpr int kAlwaysOnTopLayer = 10;
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera (in order of enabling) of the current world tagged "MainCamera", or null.
    static Camera* main();

    // Vertical field of view in degrees, clamped to 1..179; default 60.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Metres; default 0.3 and 1000. far is kept above near.
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float metres);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float metres);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view height in metres when orthographic; default 5.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    // Bit n set draws layer n; default every layer.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    // Target size in pixels (the render system's backend, else the screen).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // GL conventions: view space looks down -Z, clip space -1..1.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;

    // Screen points are pixels from the bottom-left, z the distance along the view in metres.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.f;
    Color background_{0.19f, 0.30f, 0.47f, 1.f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0.f;
};

}  // namespace engine
