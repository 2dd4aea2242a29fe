/*
 * Builds a scene object around its transform and hands activation and newly attached components on
 * to the world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, std::unique_ptr<Transform> transform)
    : world_(&world), name_(std::move(name))
{
    transform->gameObject_ = this;
    transform_ = transform.get();
    // The transform is the first component, and this list owns it; transform_ is only a shortcut
    // to it.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31; '" + name_ + "' keeps layer " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active)
{
    world_->SetActive(*this, active);
}

Scene* GameObject::scene() const
{
    // Only a root carries rootScene_, so the walk climbs to the topmost parent first.
    const Transform* top = transform_;
    while (top->parent()) top = top->parent();
    return top->gameObject().rootScene_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, uint8_t tickFlags)
{
    component->gameObject_ = this;
    // Taken before the move below, which leaves the parameter null.
    Component& attached = *component;
    components_.push_back(std::move(component));
    world_->OnComponentAttached(attached, tickFlags);
    return attached;
}

}  // namespace engine
