#pragma once

#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by an object and every handle to it; cleared when the object dies, so handles can tell.
struct ObjectLifetime {
    Object* object = nullptr;
};

// Base of everything that lives in the world and can be destroyed: scene objects and their components.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique among every object created in this process; never reused.
    int GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const = 0;

    const std::shared_ptr<ObjectLifetime>& Lifetime() const { return lifetime_; }

    // Deferred: the object (a scene object with its children, or one component) is torn down at the
    // end of the current frame. Null is ignored; destroying twice is harmless.
    static void Destroy(Object* object);

protected:
    Object();

private:
    int instanceId_;
    std::shared_ptr<ObjectLifetime> lifetime_;
};

}  // namespace engine
