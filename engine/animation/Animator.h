#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationSystem;

// What a renderer needs to pose a model: the state being played and how far into it.
struct AnimatorStateInfo {
    const std::string* name = nullptr;  // the state's name; null without a controller
    int32_t nameHash = 0;
    float normalizedTime = 0.f;  // time in the state / clip duration; the integer part counts loops
    float length = 0.f;          // clip duration in seconds at speed 1
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name && *name == stateName; }
};

// Runs an AnimatorController on its object: parameters, the current state, and the clip's events.
//
// Stepping: once per frame, after every Update and before the routines (the animation system's
// Update phase), by the frame's scaled delta time x speed(). At time scale 0, at speed 0, while the
// animator is disabled or its object inactive, nothing moves, no transition is taken and no event is
// raised. Never stepped from the fixed step.
//
// Events: when the playhead crosses an event's time (entering a state counts as crossing time 0),
// every component of this object implementing IAnimationEventReceiver gets OnAnimationEvent(name).
// A step longer than a clip raises every crossed event in time order, once per loop. A receiver that
// changes the state (Play, or a deactivation) ends the step: later events of the old clip are dropped.
// Leaving a state early drops the events it had not reached yet.
//
// Activation: parameter writes, triggers included, are kept while the object is inactive. Every
// activation restarts the default state at time 0; pending triggers are then evaluated on the first
// step. SetController resets parameters to their defaults and enters the default state.
//
// Unknown parameters, or a type that does not match (SetInteger on a float), log a warning and do
// nothing; getters then return 0/false.
class Animator : public Behaviour {
public:
    static int32_t StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void SetInteger(int32_t hash, int value);
    void SetInteger(std::string_view name, int value);
    int GetInteger(int32_t hash) const;
    int GetInteger(std::string_view name) const;
    void SetFloat(int32_t hash, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int32_t hash) const;
    float GetFloat(std::string_view name) const;
    void SetBool(int32_t hash, bool value);
    void SetBool(std::string_view name, bool value);
    bool GetBool(int32_t hash) const;
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(int32_t hash);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(int32_t hash) const;
    bool HasParameter(int32_t hash) const;

    // Playback speed, a factor on the clip time; >= 0 (negative values are stored as 0), default 1.
    float speed() const { return speed_; }
    void SetSpeed(float speed);

    // Enters the state now at the given normalized time (0 = its start, whose events are then due).
    // An unknown state logs an error and changes nothing. On an inactive object the next activation
    // restarts the default state anyway.
    void Play(std::string_view stateName, float normalizedTime = 0.f);
    AnimatorStateInfo GetCurrentStateInfo() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentStateInfo().IsName(stateName); }

    // Advances by `deltaTime` seconds of game time (multiplied by speed()). The animation system calls
    // it every frame; call it directly only for an animator the system does not step (a preview).
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Value {
        int i = 0;
        float f = 0.f;
        bool b = false;
    };

    // The parameter's slot when it exists with that type, else null after one warning. `name` is only
    // for the warning (empty for the hash overloads).
    Value* Slot(int32_t hash, std::string_view name, AnimatorController::ParameterType type,
                const char* operation);
    const Value* Slot(int32_t hash, std::string_view name, AnimatorController::ParameterType type,
                      const char* operation) const;
    void SetIntegerImpl(int32_t hash, std::string_view name, int value);
    int GetIntegerImpl(int32_t hash, std::string_view name) const;
    void SetFloatImpl(int32_t hash, std::string_view name, float value);
    float GetFloatImpl(int32_t hash, std::string_view name) const;
    void SetFlag(int32_t hash, std::string_view name, AnimatorController::ParameterType type, bool value,
                 const char* operation);
    bool GetFlag(int32_t hash, std::string_view name, AnimatorController::ParameterType type,
                 const char* operation) const;
    void ResetParameters();
    void Enter(int state, double stateTime);
    bool ConditionsHold(const AnimatorController::ResolvedTransition& transition) const;
    void Take(const AnimatorController::ResolvedTransition& transition);
    bool TakeConditionTransition();
    // Raises the events of the current clip whose times fall in (from, to] of state time, or [from, to]
    // while the events at the playhead are still due. False when a receiver changed the state meanwhile.
    bool RaiseEvents(double from, double to);
    void Dispatch(const std::string& eventName);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = -1;
    double stateTime_ = 0.0;            // seconds of clip time since the state was entered
    bool eventsAtPlayheadDue_ = false;  // set on entering a state: events at the playhead still to raise
    uint64_t serial_ = 0;               // bumped by every state change and deactivation
    float speed_ = 1.f;
    int systemSlot_ = -1;  // index in the animation system's list while registered
};

}  // namespace engine
