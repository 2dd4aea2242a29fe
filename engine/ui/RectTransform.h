#pragma once

#include <array>

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// The transform of an interface element: a rectangle placed relative to its parent's rectangle.
// Create with world.CreateGameObjectWith<RectTransform>(name, parent), or RectTransform::Instantiate
// for a prefab whose root must be an interface element.
//
// Units are canvas units (the reference resolution of the canvas, see Canvas). Anchors and pivot are
// fractions (0..1) of the parent's rectangle and of this one. The layout:
//
//   size            = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect()          = (-pivot * size, size), in local space around localPosition
//   anchorReference = parent rect min + parent size * (anchorMin + (anchorMax - anchorMin) * pivot)
//   localPosition   = anchorReference + anchoredPosition   (z is kept as set)
//
// anchoredPosition is the stored value; Transform::localPosition follows it. Setting anchoredPosition
// (or anchors, pivot) writes localPosition at once. A write through the Transform API
// (SetLocalPosition, SetPosition, a re-parent that keeps the world place, a tween of positions) is
// taken in on the next layout read as anchoredPosition = localPosition - anchorReference, so both
// views always name the same place. When a parent's size changes (a screen resize), localPosition is
// brought up to date on the next layout read, and at the start of every frame for every element
// under an enabled canvas. Local rotation and scale of the Transform apply around localPosition.
//
// The root of a canvas is driven by its Canvas: it covers the screen, and its world space is the
// screen in pixels, so world positions of interface elements are screen positions (z aside).
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() { isRect_ = true; }
    // The transform as a rectangle; null for a plain transform (or null).
    static RectTransform* Of(Transform* transform)
    {
        return transform && transform->isRect() ? static_cast<RectTransform*>(transform) : nullptr;
    }

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    // Keeps anchoredPosition, so the rectangle moves around the fixed pivot point.
    void SetPivot(Vector2 pivot);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size) { sizeDelta_ = size; }
    // Distances of the lower-left / upper-right corners from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);
    // Makes the size along one axis `size`, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space (relative to localPosition, before rotation and scale).
    Rect rect() const;
    // Corners in local / world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen-pixel bounds of the world corners (exact without rotation).
    Rect screenRect() const;
    // Local space to world space (screen pixels for elements under a canvas), with the layout settled.
    Matrix4 uiLocalToWorld() const;
    // The point of this element's plane under a screen point, in local space (the rect() space).
    // False when the element is seen edge-on.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    // The same for any element-to-screen matrix (a canvas walk's node.world): solves
    // screen.xy = M * (x, y, 0, 1) for (x, y). The overlay looks straight down the z axis, so a tilted
    // element is hit where its plane projects onto the screen.
    static bool ScreenPointToPlane(const Matrix4& localToScreen, Vector2 screenPoint, Vector2& localPoint);
    Vector2 LocalPointToScreen(Vector2 localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Moves the element so its pivot sits under the screen point (anchors and size unchanged).
    void MoveToScreenPoint(Vector2 screenPoint);

    // The parent's RectTransform, or null when the parent is not one (or there is none).
    RectTransform* parentRect() const;
    // The canvas this element is drawn on: the nearest canvas root above (or at) it, or null.
    Canvas* canvas() const;
    bool IsCanvasRoot() const { return drivingCanvas_ != nullptr; }

    // World::Instantiate with a RectTransform root: the whole tree is built, then every Awake, then
    // every OnEnable. The instance is named "<name>(Clone)" and keeps the active flag the build left.
    static GameObject& Instantiate(const Prefab& prefab, Transform* parent);

private:
    friend class Canvas;

    // Layout steps of the canvas walks.
    Rect RectWithin(const Rect& parentRect) const;
    // Brings localPosition up to date against the parent's local rectangle (see the class comment).
    void SyncWithParent(const Rect& parentRect) const;
    Matrix4 LocalMatrix() const;

    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void Sync() const;
    void WriteLocal(Vector2 anchored, const Rect& parentRect);

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{100.f};
    mutable Vector2 anchoredPosition_{0.f};
    // localPosition as last written by the layout; any other value means someone else moved it.
    mutable Vector2 layoutLocal_{0.f};
    Canvas* drivingCanvas_ = nullptr;
};

}  // namespace engine::ui
