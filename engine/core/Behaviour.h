#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

// A component with an enabled flag and the engine's lifecycle hooks.
//
// | Hook        | When                                                                                  |
// |-------------|---------------------------------------------------------------------------------------|
// | Awake       | once, when the object is first active in the hierarchy (at creation if it is active,  |
// |             | else at its first activation), whether or not the behaviour is enabled                |
// | OnEnable    | right after Awake when enabled, and on every later activation or enabling             |
// | Start       | once, before the behaviour's first FixedUpdate/Update, at the start of the next phase |
// | FixedUpdate | every fixed step of game time (0.02 s; at most 5 per frame, the latest owed; none at  |
// |             | time scale 0)                                                                         |
// | Update      | once per frame                                                                        |
// |             | ... then engine systems (animation, navigation, then tweens), then the routines ...   |
// | LateUpdate  | once per frame, after every Update and routine                                        |
// |             | ... then engine systems (rendering), end-of-frame routines, deferred destruction ...  |
// | OnDisable   | when disabled, or when its object leaves the active hierarchy, or before OnDestroy    |
// | OnDestroy   | at the end of the frame in which Object::Destroy was called (only if it was awake)     |
// | OnTriggerEnter | after the fixed step in which a collider entered a trigger (see engine/physics)    |
//
// A scene load or prefab instantiation constructs every component first, then calls Awake on all
// of them, then OnEnable on all of them. Per-frame hooks cost nothing unless overridden: the world
// only lists a behaviour for Update/FixedUpdate/LateUpdate when its class overrides that hook.
// Hooks must be overridden as public members. An exception thrown by a hook is caught and logged
// as an error; it ends only that call.
class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A collider entered a trigger of this object, or this object's collider entered another's trigger.
    // Delivered from the frame after the physics step, never from inside it.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine hosted by this behaviour; its first step runs before this returns. The routine
    // stops when this behaviour's object is deactivated or destroyed, or through StopCoroutine here.
    // On an inactive object it logs an error and does not start.
    Coroutine StartCoroutine(Routine routine);
    // Stops a routine only if this behaviour hosts it; anything else is ignored.
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    enum TickFlags : uint8_t { kTicksUpdate = 1, kTicksFixedUpdate = 2, kTicksLateUpdate = 4 };
    template <class T>
    static constexpr uint8_t TickFlagsOf();

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class GameObject;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;            // OnEnable ran and OnDisable has not since
    bool inConstruction_ = false;  // created inside a scene build or instantiation not yet finished
    bool destroyed_ = false;       // OnDestroy ran
    uint8_t tickFlags_ = 0;
    int32_t tickSlots_[3] = {-1, -1, -1};
};

template <class T>
constexpr uint8_t Behaviour::TickFlagsOf()
{
    uint8_t flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) flags |= kTicksUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
        flags |= kTicksFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) flags |= kTicksLateUpdate;
    return flags;
}

}  // namespace engine
