#pragma once

#include <string>

namespace engine {

// Implemented by components that want the animation events of the animator on their object.
// Every component of the object that implements it is called, enabled or not, in component order.
class IAnimationEventReceiver {
public:
    virtual void OnAnimationEvent(const std::string& name) = 0;

protected:
    ~IAnimationEventReceiver() = default;
};

}  // namespace engine
