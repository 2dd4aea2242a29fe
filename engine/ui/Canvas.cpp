/*
 * Turns the screen size and scaling settings into a root rectangle, then goes down the element
 * tree to give active elements their rectangle, matrix and inherited group state. Awake chooses
 * the root, and a null root_ switches off walking, settling and registration, which keeps a nested
 * canvas passive. Walk and SettleLayout both drive the root first and then go parent before child,
 * because a child's rectangle is computed from its parent's. The nodes live on the walk's stack
 * and point to their ancestors, so a visitor must not keep their addresses.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

namespace {

// Starts at 1, so an enableSerial_ of 0 marks a canvas that has not been registered.
uint64_t nextEnableSerial = 1;

bool InsideNode(const Canvas::Node& node, Vector2 screenPoint)
{
    Vector2 local;
    return RectTransform::ScreenPointToPlane(node.world, screenPoint, local) &&
           node.localRect.Contains(local);
}

}  // namespace

bool Canvas::Node::InsideClip(Vector2 screenPoint) const
{
    // A mask node's clip points to itself, so following clip alone would loop for ever. Stepping
    // to the mask's parent first and taking its clip reaches the next mask outwards.
    for (const Node* mask = clip; mask; mask = mask->parent ? mask->parent->clip : nullptr) {
        if (!InsideNode(*mask, screenPoint)) return false;
    }
    return true;
}

void Canvas::SetReferenceResolution(Vector2 resolution)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused as
    // well.
    if (!(resolution.x > 0.f) || !(resolution.y > 0.f)) {
        Log::Error("Canvas.SetReferenceResolution: needs a positive size, kept the previous one");
        return;
    }
    referenceResolution_ = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match)
{
    match_ = std::isfinite(match) ? Clamp01(match) : 0.5f;
}

void Canvas::SetConstantScaleFactor(float factor)
{
    if (!(factor > 0.f) || !std::isfinite(factor)) {
        Log::Error("Canvas.SetConstantScaleFactor: needs a positive factor, kept the previous one");
        return;
    }
    constantScale_ = factor;
}

float Canvas::scaleFactor() const
{
    // Example for the other mode: a 2160 x 1920 screen with a 1080 x 1920 reference gives logs of
    // 1 and 0. At a match of 0.5 they blend to 0.5, so the factor is 2^0.5, about 1.41.
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    Vector2 screen = Screen::size();
    // Interpolating in log space keeps the factor symmetric: a screen twice as wide and half as
    // tall as the reference gives 1 at a match of 0.5.
    float logWidth = std::log2(screen.x / referenceResolution_.x);
    float logHeight = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(Lerp(logWidth, logHeight, match_));
}

Vector2 Canvas::size() const
{
    return Screen::size() / scaleFactor();
}

RectTransform* Canvas::rectTransform() const
{
    return ComponentCast<RectTransform>(&transform());
}

Matrix4 Canvas::RootMatrix() const
{
    Vector2 center = Screen::size() * 0.5f;
    // The scale applies before the translation, so local zero lands on the screen centre. On a
    // 1080 x 1920 screen at factor 2, local (100, 0) becomes pixel (740, 960).
    return glm::translate(Matrix4(1.f), Vector3(center, 0.f)) *
           glm::scale(Matrix4(1.f), Vector3(scaleFactor()));
}

void Canvas::DriveRoot(RectTransform& root) const
{
    // Keep the Transform view in step, so Transform::position() of any element reads screen pixels.
    const Vector2 screen = Screen::size();
    Vector2 center = screen * 0.5f;
    float scale = scaleFactor();
    // Both anchors sit at one point, so sizeDelta_ alone is the root's size; SettleLayout relies
    // on this.
    root.anchorMin_ = Vector2(0.f);
    root.anchorMax_ = Vector2(0.f);
    root.pivot_ = Vector2(0.5f);
    root.sizeDelta_ = screen / scale;  // size(), without working the factor out again
    root.anchoredPosition_ = center;
    Transform* parent = root.parent();
    if (!parent) {
        // Writing just the values that differ leaves the transform untouched while the screen and
        // settings stay the same.
        if (root.localPosition() != Vector3(center, 0.f)) root.SetLocalPosition(Vector3(center, 0.f));
        if (root.localScale() != Vector3(scale)) root.SetLocalScale(Vector3(scale));
        if (root.localRotation() != QuaternionIdentity) root.SetLocalRotation(QuaternionIdentity);
    } else {
        root.SetPosition(Vector3(center, 0.f));
        root.SetRotation(QuaternionIdentity);
        Vector3 parentScale = parent->lossyScale();
        Vector3 local(scale);
        // Divides out the parent's scale so the root ends up at the canvas scale: a parent at 2
        // and a factor of 3 give a local 1.5. An axis with zero parent scale takes the factor
        // itself, which avoids a division by zero.
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.f ? scale / parentScale[i] : scale;
        root.SetLocalScale(local);
    }
    // Read back after the position is set, so it holds the local value under a parent too.
    root.layoutLocal_ = Vector2(root.localPosition());
}

void Canvas::Walk(const std::function<void(const Node&)>& visit) const
{
    if (!root_ || !isActiveAndEnabled()) return;
    DriveRoot(*root_);
    Node node;
    node.rect = root_;
    node.localRect = root_->rect();
    node.world = RootMatrix();
    // The root asks for the combined result of the groups at and above it, including objects over
    // the canvas. Elements below need to add just their own groups to what they inherit.
    node.alpha = CanvasGroup::EffectiveAlpha(gameObject());
    node.interactable = CanvasGroup::EffectiveInteractable(gameObject());
    node.blocksRaycasts = CanvasGroup::EffectiveBlocksRaycasts(gameObject());
    if (auto* mask = gameObject().GetComponent<RectMask2D>(); mask && mask->enabled()) node.clip = &node;
    visit(node);
    WalkChildren(node, visit);
}

void Canvas::WalkChildren(const Node& parent, const std::function<void(const Node&)>& visit) const
{
    const auto& children = parent.rect->children();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* rect = RectTransform::Of(children[i]);
        if (!rect) continue;  // a plain transform has no rectangle to lay out
        GameObject& object = rect->gameObject();
        // Skipping here drops the whole subtree, as the recursion below is not reached.
        if (!object.activeInHierarchy()) continue;
        Node node;
        node.rect = rect;
        node.parent = &parent;
        // Has to come before the rectangle and matrix are taken, so that both describe the settled
        // element.
        rect->SyncWithParent(parent.localRect);
        node.localRect = rect->RectWithin(parent.localRect);
        node.world = parent.world * rect->LocalMatrix();
        node.alpha = parent.alpha;
        node.interactable = parent.interactable;
        node.blocksRaycasts = parent.blocksRaycasts;
        node.clip = parent.clip;
        for (auto& component : object.components()) {
            if (auto* group = ComponentCast<CanvasGroup>(component.get())) {
                if (!group->enabled()) continue;
                // The reset discards the inherited values before this group's own are applied.
                // With a parent alpha of 0.5 and a group alpha of 0.8 the result is 0.4, or 0.8
                // when parents are ignored.
                if (group->ignoreParentGroups()) {
                    node.alpha = 1.f;
                    node.interactable = node.blocksRaycasts = true;
                }
                node.alpha *= group->alpha();
                node.interactable = node.interactable && group->interactable();
                node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
            } else if (auto* mask = ComponentCast<RectMask2D>(component.get()); mask && mask->enabled()) {
                // Replaces the inherited clip without losing the outer masks, since InsideClip
                // still reaches them through the parent links.
                node.clip = &node;
            }
        }
        visit(node);
        WalkChildren(node, visit);
    }
}

void Canvas::SettleLayout() const
{
    if (!root_ || !isActiveAndEnabled()) return;
    DriveRoot(*root_);
    if (root_->drivingCanvas_ != this) {
        SettleChildren(*root_, root_->rect());
        return;
    }
    // The root's rectangle as rect() gives it, from the size just driven rather than driving again.
    const Vector2 size = root_->sizeDelta_;
    // The pivot is the centre, so a size of 1000 x 600 gives a rectangle starting at (-500, -300).
    SettleChildren(*root_, {-0.5f * size.x, -0.5f * size.y, size.x, size.y});
}

void Canvas::SettleChildren(const RectTransform& parent, const Rect& parentRect)
{
    for (Transform* child : parent.children()) {
        auto* rect = RectTransform::Of(child);
        if (!rect || !rect->gameObject().activeInHierarchy()) continue;
        rect->SyncWithParent(parentRect);
        SettleChildren(*rect, rect->RectWithin(parentRect));
    }
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const
{
    std::vector<Graphic*> graphics;
    Walk([&](const Node& node) {
        for (auto& component : node.rect->gameObject().components()) {
            if (auto* graphic = ComponentCast<Graphic>(component.get()); graphic && graphic->enabled()) {
                graphics.push_back(graphic);
            }
        }
    });
    return graphics;
}

void Canvas::Awake()
{
    root_ = rectTransform();
    // With root_ left null, the enable, disable and destroy hooks do nothing for this canvas.
    if (!root_) {
        Log::Error("Canvas: '" + name() +
                   "' has no RectTransform; create it with CreateGameObjectWith<RectTransform>");
        return;
    }
    if (root_->parentRect()) {
        root_ = nullptr;  // a nested canvas is laid out by the canvas above it
        return;
    }
    root_->drivingCanvas_ = this;
    DriveRoot(*root_);
}

void Canvas::OnEnable()
{
    if (!root_) return;
    // A fresh number on every enable lifts a canvas that was switched off and on above others of
    // the same sortingOrder.
    enableSerial_ = nextEnableSerial++;
    gameObject().world().Subsystem<EventSystem>().Register(*this);
}

void Canvas::OnDisable()
{
    if (!root_) return;
    gameObject().world().Subsystem<EventSystem>().Unregister(*this);
}

void Canvas::OnDestroy()
{
    // Clears the back pointer set in Awake, so the root does not refer to a destroyed canvas.
    if (root_) root_->drivingCanvas_ = nullptr;
    root_ = nullptr;
}

}  // namespace engine::ui
