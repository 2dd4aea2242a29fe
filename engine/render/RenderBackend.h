#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Material;
class Mesh;
class Texture;
struct MeshLod;

enum class CameraClearFlags : uint8_t { SolidColor, Depth, Nothing };

// One mesh drawn with one material, in world space.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model{1.f};
    int queue = 2000;      // the material's resolved render queue
    float distance = 0.f;  // from the camera, for sorting see-through content
    int rendererId = 0;    // instance id of the renderer that asked for it
    // The renderer's pose: the matrix of bone b moves the vertices of bone b (in mesh space, before
    // `model`). Null or 0 bones: the mesh as built. Valid until the frame ends.
    const Matrix4* bones = nullptr;
    int boneCount = 0;
    // What the shadow pass draws instead of `mesh` (same bones and bounds); null: `mesh`.
    const Mesh* shadowMesh = nullptr;
    // Coarser stand-ins for `mesh` where it is small on the target (same bones), finest first; valid
    // until the frame ends.
    const MeshLod* lods = nullptr;
    int lodCount = 0;
};

// What a camera sees this frame, prepared by the RenderSystem: the items of the main pass in drawing
// order, then those of the always-on-top pass, drawn after the depth buffer has been cleared.
struct CameraView {
    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    Vector3 position{0.f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background{0.f, 0.f, 0.f, 1.f};
    float time = 0.f;  // seconds of game time, for materials that move by themselves (a waving hem)
    // What the camera keeps in view (the live virtual camera's follow target), when it has one:
    // materials with "_Cutaway" open a see-through hole where they stand between it and the camera.
    bool hasFocus = false;
    Vector3 focus{0.f};
    std::vector<DrawItem> items;
    std::vector<DrawItem> overlayItems;
};

// The sun, the sky and the air of a frame. Ambient light blends from `groundAmbient` (surfaces facing
// down) to `ambient` (facing up, the sky's share). The sun casts shadows onto what lies within
// shadowDistance metres of the camera, between heights shadowFloor and shadowCeiling (the shadow map
// is fitted to that slice of the view, so its texels stay small). Beyond fogStart metres from the
// camera colours fade towards fogColor, fully at fogEnd (fogEnd <= fogStart: no fog).
struct LightSettings {
    Vector3 direction = glm::normalize(Vector3(-0.4f, -1.f, 0.6f));  // the way the light travels
    Color color{1.f, 0.97f, 0.92f, 1.f};
    Color ambient{0.42f, 0.45f, 0.5f, 1.f};
    Color groundAmbient{0.30f, 0.28f, 0.27f, 1.f};
    bool shadows = true;
    float shadowStrength = 0.7f;  // 0: shadows not drawn, 1: no sunlight at all in shadow
    float shadowDistance = 45.f;
    float shadowFloor = 0.f;
    float shadowCeiling = 3.f;
    Color fogColor{0.75f, 0.85f, 0.95f, 1.f};
    float fogStart = 0.f;
    float fogEnd = 0.f;
    // What the always-on-top pass (characters seen through walls) is tinted with; alpha: how much.
    Color overlayTint{0.35f, 0.85f, 1.f, 0.3f};
};

// A textured, coloured triangle list in target pixels (origin bottom-left), drawn over the 3D world in
// submission order with alpha blending and no depth. Used by the interface.
struct UiVertex {
    Vector2 position{0.f};
    Vector2 uv{0.f};
    Color color{1.f};
};
struct UiBatch {
    const Texture* texture = nullptr;  // null: plain white
    std::vector<UiVertex> vertices;    // three per triangle
};

// Where frames go. The GL backend draws them (window or offscreen); the null backend draws nothing,
// so headless runs need no GL at all. Calls come in this order each frame:
// BeginFrame, then for each camera DrawCamera, then DrawUi, then EndFrame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual const char* name() const = 0;
    // The size of the target in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Changes the target size (the window was resized); sizes below 1 are raised to 1.
    virtual void Resize(int width, int height) = 0;
    // False when the backend keeps nothing of what it is handed (no pixels, no counts): the render
    // system then skips building the frame's draw lists and interface geometry.
    virtual bool WantsFrames() const { return true; }

    // False when nothing can be drawn this frame (the frame is then skipped).
    virtual bool BeginFrame() = 0;
    virtual void DrawCamera(const CameraView& view, const LightSettings& light) = 0;
    virtual void DrawUi(const std::vector<UiBatch>& batches) = 0;
    virtual void EndFrame() = 0;
    // The last finished frame; empty when the backend keeps no pixels.
    virtual Image ReadPixels() = 0;
};

}  // namespace engine
