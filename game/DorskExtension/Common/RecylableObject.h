#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace DorskExtension::Common {

class PoolObjects;

// Base of every object the pool hands out and takes back instead of destroying it. The pool drives
// the base steps; derived classes add theirs in the OnSpawn and OnRecyle hooks, which need no call
// to the base.
class RecylableObject : public engine::Behaviour {
public:
    // Hands the object back to the pool once: OnRecyle runs first, then the pool takes it. Later
    // calls, and calls on objects placed in a scene rather than spawned, do nothing.
    void Recyle();

    void SetOriginalName(std::string name) { originalName = std::move(name); }
    const std::string& OriginalName() const { return originalName; }
    // Changes each time the object enters or leaves the pool; a PooledRef keeps the value it saw.
    uint32_t Generation() const { return generation; }
    bool IsWaitingInPool() const { return waitingInPool; }

    // Template settings.
    bool isAutoRecyle = false;
    float timeAutoRecyle = 0.f;  // seconds of game time

protected:
    // After every spawn, once the object is placed and available (and its self-recycling timer, a
    // routine on this object, has started).
    virtual void OnSpawn() {}
    // Before the object goes back to the pool, while it is still active where it was.
    virtual void OnRecyle() {}

    bool IsAvailable() const { return isAvailabe; }

    std::string originalName;
    bool isAvailabe = false;

private:
    friend class PoolObjects;
    // The pool's step after a spawn: available, the timer, then OnSpawn.
    void Spawned();
    engine::Routine AutoRecycle();

    uint32_t generation = 0;
    bool waitingInPool = false;
};

}  // namespace DorskExtension::Common
