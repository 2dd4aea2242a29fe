/*
 * Keeps the local position, rotation and scale as the stored truth and derives world values
 * lazily. A setter writes the local value, takes a new stamp from the shared change counter and
 * marks the subtree dirty; the next world read climbs the parent chain and recomputes what is
 * dirty. Setters that take world values convert them through the parent first. Moves in the
 * hierarchy go through World, which keeps the root lists and the activation state in step with the
 * parent links.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Transform::MarkSubtreeDirty()
{
    // Sets this node's flags without testing them, as a caller that has just changed the parent
    // needs; the children go through the test and may stop early.
    worldDirty_ = true;
    inverseDirty_ = true;
    for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::UpdateWorld() const
{
    // A clean transform has clean ancestors, because dirtying one dirties its whole subtree, so
    // this return need not look up the chain.
    if (!worldDirty_) return;
    // The same products, in the same order, as deriving each value up the chain on every read.
    const Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4(1.f), localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        worldMatrix_ = parent_->worldMatrix_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    // inverseDirty_ stays set here, so the inverse is computed only when someone asks for it.
    worldDirty_ = false;
}

Matrix4 Transform::localToWorldMatrix() const
{
    UpdateWorld();
    return worldMatrix_;
}

Matrix4 Transform::worldToLocalMatrix() const
{
    UpdateWorld();
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(worldMatrix_);
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::position() const
{
    // Needs only the parent's matrix, so this transform's own may stay dirty. Under a parent at x
    // = 10 with scale 2, local x = 1 gives 10 + 2 * 1 = 12.
    return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.f)) : localPosition_;
}

void Transform::SetPosition(Vector3 position)
{
    changeStamp_ = ++changeCount_;
    localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(position, 1.f)) : position;
    MarkWorldDirty();
}

Quaternion Transform::rotation() const
{
    if (!parent_) return localRotation_;
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation)
{
    rotation = glm::normalize(rotation);
    changeStamp_ = ++changeCount_;
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing again
    // keeps rounding errors from building up.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * rotation) : rotation;
    MarkWorldDirty();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const
{
    if (!parent_) return localScale_;
    UpdateWorld();
    return worldScale_;
}

Vector3 Transform::TransformPoint(Vector3 point) const
{
    return Vector3(localToWorldMatrix() * Vector4(point, 1.f));
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const
{
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.f));
}

void Transform::Rotate(Vector3 degrees, bool inWorld)
{
    Quaternion delta = Euler(degrees);
    if (inWorld) {
        // A delta multiplied on the left turns about the world axes; on the right, as below, about
        // the object's own.
        SetRotation(delta * rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees)
{
    Quaternion delta = AngleAxis(degrees, axis);
    // Swings the offset from the pivot: pivot x = 1, position x = 3 and a half turn about Y give 1
    // - 2 = -1.
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp)
{
    Vector3 direction = target - position();
    // Compares the squared length, so a target nearer than 1e-6 units gives no usable direction
    // and the rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == parent_) return;
    // A parent inside this subtree would close a loop, and the walks up the parent chain would
    // never end.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Transform.SetParent: cannot parent '" + name() + "' under its own descendant");
        return;
    }
    // The world pose must be read before Reparent, which changes the parent it is derived from.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    gameObject().world().Reparent(gameObject(), parent ? &parent->gameObject() : nullptr);
    changeStamp_ = ++changeCount_;
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.f);
        Vector3 scale;
        for (int axis = 0; axis < 3; ++axis) {
            // Divides per axis: world scale 2 under a parent of scale 4 becomes local 0.5. A zero
            // parent scale cannot be divided out, so the world value is stored as it is.
            scale[axis] = parentScale[axis] != 0.f ? worldScale[axis] / parentScale[axis] : worldScale[axis];
        }
        SetLocalScale(scale);
    }
    // Hooks of an activation the move causes see the final pose, and a pose they set is kept.
    gameObject().world().SettleActivation(gameObject());
}

Transform& Transform::root()
{
    Transform* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    if (!parent_) return gameObject().world().RootSiblingIndex(gameObject());
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!parent_) {
        gameObject().world().SetRootSiblingIndex(gameObject(), index);
        return;
    }
    auto& siblings = parent_->children_;
    // Taken out first, so the index counts among the remaining siblings: moving A to 1 in A, B, C
    // gives B, A, C.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    // Larger than any real sibling count; both the child and the root path turn it into the end of
    // the list.
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view nameOrPath) const
{
    const Transform* current = this;
    while (current && !nameOrPath.empty()) {
        size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name is taken without backtracking: if two children are named A
        // and only the second holds B, "A/B" finds nothing.
        for (Transform* child : current->children_) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        nameOrPath = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    }
    // An empty name never leaves the start, and that yields null rather than this transform.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::FindDeep(std::string_view name) const
{
    for (Transform* child : children_) {
        if (child->name() == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

}  // namespace engine
