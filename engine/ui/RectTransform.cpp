/*
 * Places rectangles relative to their parents and converts points between local space and the
 * screen. Position reads settle the layout first: ParentRect climbs the parents for the enclosing
 * rectangle, then SyncWithParent reconciles anchoredPosition_ with localPosition, using
 * layoutLocal_ to tell whether someone else moved the element. Position writes go through
 * WriteLocal, which updates all three together. An element with a drivingCanvas_ skips this
 * arithmetic and takes its rectangle and matrix from the canvas.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

bool RectTransform::ScreenPointToPlane(const Matrix4& m, Vector2 screen, Vector2& local)
{
    // glm indexes column first, so screen.x = a * x + b * y + m[3][0] and screen.y = c * x + d * y
    // + m[3][1]. Cramer's rule solves the pair.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A determinant near zero means the plane projects to a line or a point; local is left
    // unwritten then.
    if (std::abs(det) < 1e-12f) return false;
    float rx = screen.x - m[3][0];
    float ry = screen.y - m[3][1];
    local = Vector2((d * rx - b * ry) / det, (a * ry - c * rx) / det);
    return true;
}

void RectTransform::SetAnchorMin(Vector2 anchor)
{
    SetAnchors(anchor, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 anchor)
{
    SetAnchors(anchorMin_, anchor);
}

// anchoredPosition_ is kept, so the element itself moves. In a 400 wide parent with a centred
// pivot, going from anchors 0.5 to 0 shifts the reference from 0 to -200, and a local x of 10
// becomes -190.
void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    Rect parent = ParentRect();
    SyncWithParent(parent);  // take in any outside move under the old anchors first
    anchorMin_ = min;
    anchorMax_ = max;
    WriteLocal(anchoredPosition_, parent);
}

void RectTransform::SetPivot(Vector2 pivot)
{
    Rect parent = ParentRect();
    SyncWithParent(parent);
    pivot_ = pivot;
    WriteLocal(anchoredPosition_, parent);
}

Vector2 RectTransform::anchoredPosition() const
{
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    WriteLocal(position, ParentRect());
}

Vector2 RectTransform::offsetMin() const
{
    return anchoredPosition() - sizeDelta_ * pivot_;
}

void RectTransform::SetOffsetMin(Vector2 offset)
{
    // offsetMin() syncs, so anchoredPosition_ is current when it is read below. With pivot 0.5,
    // size 100 and position 0, moving the offset from -50 to -30 gives size 80 and position 10,
    // and offsetMax stays at 50.
    Vector2 change = offset - offsetMin();
    sizeDelta_ -= change;
    SetAnchoredPosition(anchoredPosition_ + change * (Vector2(1.f) - pivot_));
}

Vector2 RectTransform::offsetMax() const
{
    return anchoredPosition() + sizeDelta_ * (Vector2(1.f) - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 offset)
{
    Vector2 change = offset - offsetMax();
    sizeDelta_ += change;
    SetAnchoredPosition(anchoredPosition_ + change * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect parent = ParentRect();
    float parentSize = i == 0 ? parent.width : parent.height;
    // With anchors 0 and 1 in a 400 wide parent, asking for 300 stores -100. Position needs no
    // rewrite because the anchor reference does not depend on sizeDelta_.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

Rect RectTransform::RectWithin(const Rect& parentRect) const
{
    if (drivingCanvas_) {
        // Any layout read through the root keeps the root's Transform view on the current screen.
        drivingCanvas_->DriveRoot(*const_cast<RectTransform*>(this));
        Vector2 size = drivingCanvas_->size();
        // A canvas root is centred on its origin whatever its own anchors, pivot and sizeDelta_
        // say.
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    Vector2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const
{
    return RectWithin(ParentRect());
}

Rect RectTransform::ParentRect() const
{
    // Without a parent rectangle the result is empty at the origin, so size equals sizeDelta_ and
    // the anchor reference is (0, 0).
    if (drivingCanvas_) return {};
    RectTransform* parent = parentRect();
    return parent ? parent->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const
{
    return parentRect.min() + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::SyncWithParent(const Rect& parentRect) const
{
    auto* self = const_cast<RectTransform*>(this);
    if (drivingCanvas_) {
        drivingCanvas_->DriveRoot(*self);
        return;
    }
    Vector2 reference = AnchorReference(parentRect);
    Vector3 local = localPosition();
    // Exact float comparison is intended: layoutLocal_ holds the very values last written, so any
    // difference is a move from outside.
    if (local.x != layoutLocal_.x || local.y != layoutLocal_.y) {
        anchoredPosition_ = Vector2(local) - reference;
    }
    Vector2 wanted = reference + anchoredPosition_;
    if (wanted.x != local.x || wanted.y != local.y) self->SetLocalPosition(Vector3(wanted, local.z));
    // Remembering wanted, not local, keeps rounding in the sum above from looking like another
    // outside move on the next read.
    layoutLocal_ = wanted;
}

void RectTransform::Sync() const
{
    SyncWithParent(ParentRect());
}

// Does not sync first, so an outside move in x or y that was not yet read is overwritten. Callers
// that must keep it call SyncWithParent beforehand.
void RectTransform::WriteLocal(Vector2 anchored, const Rect& parentRect)
{
    if (drivingCanvas_) return;  // the canvas decides where its root is
    anchoredPosition_ = anchored;
    Vector2 wanted = AnchorReference(parentRect) + anchored;
    SetLocalPosition(Vector3(wanted, localPosition().z));
    layoutLocal_ = wanted;
}

Matrix4 RectTransform::LocalMatrix() const
{
    return glm::translate(Matrix4(1.f), localPosition()) * glm::mat4_cast(localRotation()) *
           glm::scale(Matrix4(1.f), localScale());
}

Matrix4 RectTransform::uiLocalToWorld() const
{
    if (drivingCanvas_) {
        drivingCanvas_->DriveRoot(*const_cast<RectTransform*>(this));
        return drivingCanvas_->RootMatrix();
    }
    RectTransform* parent = parentRect();
    // Must come before LocalMatrix, which reads localPosition as it stands.
    Sync();
    if (parent) return parent->uiLocalToWorld() * LocalMatrix();
    // With no parent rectangle, the plain Transform chain supplies the matrix.
    return localToWorldMatrix();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
    Rect r = rect();
    return {Vector3(r.x, r.y, 0.f), Vector3(r.x, r.y + r.height, 0.f),
            Vector3(r.x + r.width, r.y + r.height, 0.f), Vector3(r.x + r.width, r.y, 0.f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    Matrix4 world = uiLocalToWorld();
    auto corners = GetLocalCorners();
    for (auto& corner : corners) corner = Vector3(world * Vector4(corner, 1.f));
    return corners;
}

Rect RectTransform::screenRect() const
{
    auto corners = GetWorldCorners();
    // Starting from a real corner instead of zero keeps the origin out of the bounds.
    Vector2 min(corners[0]), max(corners[0]);
    for (const auto& corner : corners) {
        min = glm::min(min, Vector2(corner));
        max = glm::max(max, Vector2(corner));
    }
    return Rect::MinMax(min, max);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const
{
    return ScreenPointToPlane(uiLocalToWorld(), screenPoint, localPoint);
}

Vector2 RectTransform::LocalPointToScreen(Vector2 localPoint) const
{
    return Vector2(uiLocalToWorld() * Vector4(localPoint, 0.f, 1.f));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const
{
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

void RectTransform::MoveToScreenPoint(Vector2 screenPoint)
{
    RectTransform* parent = parentRect();
    if (!parent || drivingCanvas_) {
        Vector3 p = position();
        SetPosition(Vector3(screenPoint, p.z));
        return;
    }
    Vector2 local;
    // If the parent is seen edge-on, the element stays where it is.
    if (!parent->ScreenPointToLocalPoint(screenPoint, local)) return;
    Rect parentRect = parent->rect();
    // WriteLocal adds the reference back, so localPosition, which is where the pivot sits, lands
    // exactly on local.
    WriteLocal(local - AnchorReference(parentRect), parentRect);
}

RectTransform* RectTransform::parentRect() const
{
    return Of(parent());
}

Canvas* RectTransform::canvas() const
{
    const RectTransform* node = this;
    while (node) {
        if (node->drivingCanvas_) return node->drivingCanvas_;
        // A plain transform in between ends the search, even if a canvas root lies above it.
        node = node->parentRect();
    }
    return nullptr;
}

GameObject& RectTransform::Instantiate(const Prefab& prefab, Transform* parent)
{
    return World::Get().Instantiate(prefab, parent, std::make_unique<RectTransform>());
}

}  // namespace engine::ui
