#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Conventions: +X right, +Y up, +Z forward; angles in degrees; rotations are quaternions.
// Local values are stored; world values are derived from the parent chain, kept until a local value
// or a parent up the chain changes.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position)
    {
        localPosition_ = position;
        changeStamp_ = ++changeCount_;
        MarkWorldDirty();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation)
    {
        localRotation_ = glm::normalize(rotation);
        changeStamp_ = ++changeCount_;
        MarkWorldDirty();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale)
    {
        localScale_ = scale;
        changeStamp_ = ++changeCount_;
        MarkWorldDirty();
    }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
    // The product of the local scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const
    {
        return glm::inverse(rotation()) * direction;
    }

    void Translate(Vector3 offset) { SetPosition(position() + offset); }
    // Rotates by euler angles about the local axes, or about the world axes when inWorld is set.
    void Rotate(Vector3 degrees, bool inWorld = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3(0, 1, 0));

    // Counts every change of any transform's local values or parent in the process, so a system that
    // mirrors poses (physics) can skip its check when nothing moved.
    static uint64_t changeCount() { return changeCount_; }
    // The changeCount() of this transform's last change of its local values or parent: unchanged
    // since a moment whose changeCount() is not below it.
    uint64_t changeStamp() const { return changeStamp_; }

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // Re-parents, keeping the world pose (worldPositionStays) or the local values. Null makes the
    // object a root of its scene. A parent inside this object's own subtree is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view nameOrPath) const;
    // The first descendant of that name, depth first, this object excluded.
    Transform* FindDeep(std::string_view name) const;

    // Whether this is a ui::RectTransform, for the layout walks that meet both kinds every frame.
    bool isRect() const { return isRect_; }

protected:
    bool isRect_ = false;  // set by ui::RectTransform

private:
    friend class GameObject;
    friend class World;

    // Marks this transform's world values, and those of its subtree, for recomputation. A dirty
    // transform's subtree is always dirty too, so an already dirty one stops the walk.
    void MarkWorldDirty()
    {
        if (worldDirty_) return;
        MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    // Brings the world values up to date, parents first.
    void UpdateWorld() const;

    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 worldMatrix_{1.f};
    mutable Quaternion worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vector3 worldScale_{1.f};
    mutable bool worldDirty_ = true;
    // The inverse of worldMatrix_, kept until the world values change: setting a child's world
    // position every frame would invert the same parent matrix each time.
    mutable Matrix4 worldInverse_{1.f};
    mutable bool inverseDirty_ = true;  // always set while worldDirty_ is
    uint64_t changeStamp_ = 0;
    static inline uint64_t changeCount_ = 0;
};

}  // namespace engine
