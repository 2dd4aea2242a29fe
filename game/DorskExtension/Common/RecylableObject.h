#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace DorskExtension::Common {

// Base of every object the pool hands out and takes back instead of destroying it.
// Overrides of OnSpawn and Recyle call the base.
class RecylableObject : public engine::Behaviour {
public:
    // Called by the pool after every spawn: the object is available, and if it recycles itself,
    // the timer starts (a routine on this object, so handing it back early cancels it).
    virtual void OnSpawn();
    // Hands the object back to the pool once; later calls, and calls on objects placed in a scene
    // rather than spawned, do nothing.
    virtual void Recyle();

    void SetOriginalName(std::string name) { originalName = std::move(name); }
    const std::string& OriginalName() const { return originalName; }

    // Template settings.
    bool isAutoRecyle = false;
    float timeAutoRecyle = 0.f;  // seconds of game time

protected:
    bool IsAvailable() const { return isAvailabe; }

    std::string originalName;
    bool isAvailabe = false;

private:
    engine::Routine AutoRecycle();
};

}  // namespace DorskExtension::Common
