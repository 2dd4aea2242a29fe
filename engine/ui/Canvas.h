#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Graphic;
class RectTransform;

// A screen-space overlay canvas on the root of an interface tree (its object needs a RectTransform).
// The root covers the whole screen; its world space is screen pixels. Canvas units follow a reference
// resolution scaled to the screen like a canvas scaler in "match width or height" mode:
//   scaleFactor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
//   size (canvas units) = screen size / scaleFactor
// Canvases draw and take pointer input in sortingOrder (higher on top); equal orders: the canvas
// enabled later is on top. Inside a canvas, later siblings draw (and are hit) on top of earlier ones
// and children on top of their parent. A Canvas below another canvas root acts as a plain element.
class Canvas : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // Default 1080 x 1920; non-positive components are refused with an error.
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    // 0 matches the width, 1 the height; default 0.5; clamped to 0..1.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // Used by ConstantPixelSize; default 1; values <= 0 are refused.
    void SetConstantScaleFactor(float factor);

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in canvas units.
    Vector2 size() const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const { return screenPoint / scaleFactor(); }
    RectTransform* rectTransform() const;
    // Canvas root local space to screen pixels.
    Matrix4 RootMatrix() const;

    // One element of a walk, with everything its ancestors decide for it.
    struct Node {
        RectTransform* rect = nullptr;
        Rect localRect;      // rect() of the element
        Matrix4 world{1.f};  // uiLocalToWorld() of the element
        float alpha = 1.f;   // product of the canvas group alphas above and at it
        bool interactable = true;
        bool blocksRaycasts = true;
        const Node* clip = nullptr;  // nearest RectMask2D at or above the element
        const Node* parent = nullptr;
        // Whether a screen point lies inside every clipping mask over this node.
        bool InsideClip(Vector2 screenPoint) const;
    };
    // Visits every active element of the tree in draw order (parents before children, siblings in
    // order), settling each element's layout on the way. Nothing is visited on a disabled canvas.
    void Walk(const std::function<void(const Node&)>& visit) const;
    // Settles the layout of every active element as Walk does, and nothing else (no matrices, no
    // groups or masks): the per-frame settle when nobody needs the nodes.
    void SettleLayout() const;
    // Enabled graphics of active elements in draw order (first drawn first).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Order of enabling, the tie-break between canvases of one sortingOrder.
    uint64_t enableSerial() const { return enableSerial_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    void DriveRoot(RectTransform& root) const;
    void WalkChildren(const Node& node, const std::function<void(const Node&)>& visit) const;
    static void SettleChildren(const RectTransform& parent, const Rect& parentRect);

    int sortingOrder_ = 0;
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080.f, 1920.f};
    float match_ = 0.5f;
    float constantScale_ = 1.f;
    uint64_t enableSerial_ = 0;
    RectTransform* root_ = nullptr;
};

}  // namespace engine::ui
