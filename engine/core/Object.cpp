/*
 * Gives each object its id and shared lifetime record, and passes Destroy requests to the world
 * the object belongs to.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object()
    : instanceId_(nextInstanceId++), lifetime_(std::make_shared<ObjectLifetime>(ObjectLifetime{this}))
{
}

Object::~Object()
{
    // Handles can keep the record alive after the object is gone; the null tells them so.
    lifetime_->object = nullptr;
}

void Object::Destroy(Object* object)
{
    if (!object) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        gameObject->world().RequestDestroy(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->gameObject().world().RequestDestroy(*component);
    }
}

}  // namespace engine
