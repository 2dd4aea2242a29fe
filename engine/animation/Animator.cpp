/*
 * Runs a controller's state machine over time without any poses: it holds the parameter values,
 * the current state and a playhead in seconds. Step first tries the transitions that are open now,
 * then moves the playhead from exit point to exit point, raising the events it passes on the way.
 * Enter is the one way into a state and raises a serial number; event receivers may call back into
 * the animator, and a changed serial tells the running step to stop.
 */
#include "engine/animation/Animator.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

// A chain of exit-time transitions inside one step ends here, so a cycle of zero-length exits
// (A exits at 0 to B, B at 0 to A) cannot spin.
constexpr int kMaxStatesPerStep = 8;
// A step that spans more loops than this only raises the events of the latest ones.
constexpr double kMaxLoopsPerStep = 1000.0;

const char* TypeName(Type type)
{
    switch (type) {
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::Bool: return "bool";
        case Type::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

int32_t Animator::StringToHash(std::string_view name)
{
    return AnimatorHash(name);
}

// Swapping controllers discards the old parameter values and starts the default state at 0, even
// when the same controller is set again. With null there is no state, and the raised serial ends a
// step that is in progress.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    controller_ = std::move(controller);
    ResetParameters();
    if (controller_) {
        Enter(controller_->defaultStateIndex(), 0.0);
    } else {
        state_ = -1;
        ++serial_;
    }
}

// Rebuilds values_ in the order of the controller's parameters, so one index serves both lists.
// Pointers obtained from Slot do not survive this.
void Animator::ResetParameters()
{
    values_.clear();
    if (!controller_) return;
    for (const auto& parameter : controller_->definition().parameters) {
        Value value;
        switch (parameter.type) {
            // Defaults are stored as floats, so an int default is rounded: 2.6 becomes 3.
            case Type::Int: value.i = static_cast<int>(std::lround(parameter.defaultValue)); break;
            case Type::Float: value.f = parameter.defaultValue; break;
            case Type::Bool: value.b = parameter.defaultValue != 0.f; break;
            // A trigger's default value is ignored.
            case Type::Trigger: break;
        }
        values_.push_back(value);
    }
}

// --- parameters ---

const Animator::Value* Animator::Slot(int32_t hash, std::string_view name, Type type,
                                      const char* operation) const
{
    // Calls made by hash pass an empty name, so the warning shows the number instead.
    const auto describe = [&] {
        return name.empty() ? "hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    };
    if (!controller_) {
        Log::Warning("Animator on '" + this->name() + "': " + operation + " of parameter " + describe() +
                     " without a controller");
        return nullptr;
    }
    const int index = controller_->ParameterIndex(hash);
    if (index < 0) {
        Log::Warning("Animator on '" + this->name() + "': parameter " + describe() + " does not exist in '" +
                     controller_->name() + "'");
        return nullptr;
    }
    const Type actual = controller_->definition().parameters[static_cast<size_t>(index)].type;
    // Types have to match exactly: SetBool on a trigger warns and changes nothing, although both
    // are kept in the same field.
    if (actual != type) {
        Log::Warning("Animator on '" + this->name() + "': " + operation + " on parameter " + describe() +
                     ", which is a " + TypeName(actual));
        return nullptr;
    }
    return &values_[static_cast<size_t>(index)];
}

Animator::Value* Animator::Slot(int32_t hash, std::string_view name, Type type, const char* operation)
{
    // Shares the const lookup; casting the const away is valid because this object is not const
    // here.
    return const_cast<Value*>(static_cast<const Animator*>(this)->Slot(hash, name, type, operation));
}

void Animator::SetInteger(int32_t hash, int value)
{
    SetIntegerImpl(hash, {}, value);
}
void Animator::SetInteger(std::string_view name, int value)
{
    SetIntegerImpl(AnimatorHash(name), name, value);
}
void Animator::SetIntegerImpl(int32_t hash, std::string_view name, int value)
{
    if (Value* slot = Slot(hash, name, Type::Int, "SetInteger")) slot->i = value;
}
int Animator::GetInteger(int32_t hash) const
{
    return GetIntegerImpl(hash, {});
}
int Animator::GetInteger(std::string_view name) const
{
    return GetIntegerImpl(AnimatorHash(name), name);
}
int Animator::GetIntegerImpl(int32_t hash, std::string_view name) const
{
    const Value* slot = Slot(hash, name, Type::Int, "GetInteger");
    // A failed lookup has already been logged by Slot; the caller reads 0.
    return slot ? slot->i : 0;
}

void Animator::SetFloat(int32_t hash, float value)
{
    SetFloatImpl(hash, {}, value);
}
void Animator::SetFloat(std::string_view name, float value)
{
    SetFloatImpl(AnimatorHash(name), name, value);
}
void Animator::SetFloatImpl(int32_t hash, std::string_view name, float value)
{
    if (Value* slot = Slot(hash, name, Type::Float, "SetFloat")) slot->f = value;
}
float Animator::GetFloat(int32_t hash) const
{
    return GetFloatImpl(hash, {});
}
float Animator::GetFloat(std::string_view name) const
{
    return GetFloatImpl(AnimatorHash(name), name);
}
float Animator::GetFloatImpl(int32_t hash, std::string_view name) const
{
    const Value* slot = Slot(hash, name, Type::Float, "GetFloat");
    return slot ? slot->f : 0.f;
}

void Animator::SetBool(int32_t hash, bool value)
{
    SetFlag(hash, {}, Type::Bool, value, "SetBool");
}
void Animator::SetBool(std::string_view name, bool value)
{
    SetFlag(AnimatorHash(name), name, Type::Bool, value, "SetBool");
}
bool Animator::GetBool(int32_t hash) const
{
    return GetFlag(hash, {}, Type::Bool, "GetBool");
}
bool Animator::GetBool(std::string_view name) const
{
    return GetFlag(AnimatorHash(name), name, Type::Bool, "GetBool");
}

void Animator::SetTrigger(int32_t hash)
{
    SetFlag(hash, {}, Type::Trigger, true, "SetTrigger");
}
void Animator::SetTrigger(std::string_view name)
{
    SetFlag(AnimatorHash(name), name, Type::Trigger, true, "SetTrigger");
}
void Animator::ResetTrigger(int32_t hash)
{
    SetFlag(hash, {}, Type::Trigger, false, "ResetTrigger");
}
void Animator::ResetTrigger(std::string_view name)
{
    SetFlag(AnimatorHash(name), name, Type::Trigger, false, "ResetTrigger");
}
bool Animator::IsTriggerSet(int32_t hash) const
{
    return GetFlag(hash, {}, Type::Trigger, "IsTriggerSet");
}

// Bools and triggers share the b field, and the type passed in keeps their setters apart. A set
// trigger stays set until a transition that tests it is taken or it is reset.
void Animator::SetFlag(int32_t hash, std::string_view name, Type type, bool value, const char* operation)
{
    if (Value* slot = Slot(hash, name, type, operation)) slot->b = value;
}

bool Animator::GetFlag(int32_t hash, std::string_view name, Type type, const char* operation) const
{
    const Value* slot = Slot(hash, name, type, operation);
    return slot && slot->b;
}

// The quiet way to ask: unlike the getters, it logs nothing when the parameter or the controller
// is absent.
bool Animator::HasParameter(int32_t hash) const
{
    return controller_ && controller_->ParameterIndex(hash) >= 0;
}

void Animator::SetSpeed(float speed)
{
    // Negative speeds and NaN become 0. At 0 the animator stands still altogether, since Step then
    // returns before it looks at transitions.
    speed_ = speed >= 0.f ? speed : 0.f;
}

// --- states ---

void Animator::Play(std::string_view stateName, float normalizedTime)
{
    const int state = controller_ ? controller_->StateIndex(stateName) : -1;
    if (state < 0) {
        Log::Error("Animator on '" + name() + "': Play of unknown state '" + std::string(stateName) + "'");
        return;
    }
    const double duration = controller_->definition().states[static_cast<size_t>(state)].clip.duration;
    // Turns the normalized time into seconds: 0.5 on a 2 s clip starts at 1.0, and negative values
    // start at 0. Playing the current state restarts it.
    Enter(state, std::max(0.0, static_cast<double>(normalizedTime)) * duration);
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const
{
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    const auto& state = controller_->definition().states[static_cast<size_t>(state_)];
    info.name = &state.name;
    info.nameHash = AnimatorHash(state.name);
    info.length = state.clip.duration;
    info.loop = state.clip.loop;
    // Not wrapped or clamped: 2.5 means halfway through the third loop, and a clip that does not
    // loop keeps counting past 1 after its end.
    info.normalizedTime = static_cast<float>(stateTime_ / state.clip.duration);
    return info;
}

void Animator::Enter(int state, double stateTime)
{
    state_ = state;
    stateTime_ = stateTime;
    // Events that lie exactly on the entry time have not been raised yet; the next step includes
    // them.
    eventsAtPlayheadDue_ = true;
    ++serial_;
}

// All conditions have to hold, so a transition without any is open at once.
bool Animator::ConditionsHold(const AnimatorController::ResolvedTransition& transition) const
{
    for (const auto& condition : transition.conditions) {
        const Value& value = values_[static_cast<size_t>(condition.parameter)];
        const Type type = controller_->definition().parameters[static_cast<size_t>(condition.parameter)].type;
        bool holds = false;
        switch (condition.mode) {
            case Mode::If: holds = value.b; break;
            case Mode::IfNot: holds = !value.b; break;
            // The threshold is a float and is rounded before it is compared with the int.
            case Mode::Equals: holds = value.i == std::lround(condition.threshold); break;
            case Mode::NotEquals: holds = value.i != std::lround(condition.threshold); break;
            case Mode::Greater:
                holds = type == Type::Int ? value.i > condition.threshold : value.f > condition.threshold;
                break;
            case Mode::Less:
                holds = type == Type::Int ? value.i < condition.threshold : value.f < condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Triggers are used up here and not when they are tested, so a transition that fails on another
// condition leaves them set for later.
void Animator::Take(const AnimatorController::ResolvedTransition& transition)
{
    for (const auto& condition : transition.conditions) {
        const auto& parameter =
            controller_->definition().parameters[static_cast<size_t>(condition.parameter)];
        if (parameter.type == Type::Trigger) values_[static_cast<size_t>(condition.parameter)].b = false;
    }
    Enter(transition.to, 0.0);
}

// Takes at most one transition, trying those from any state before the current state's own. The
// first in list order whose conditions hold wins; exit times are not looked at for the any-state
// ones.
bool Animator::TakeConditionTransition()
{
    for (const auto& transition : controller_->anyStateTransitions()) {
        // Without this, a condition that stays true would restart the state on every step.
        if (transition.to == state_ && !transition.canTransitionToSelf) continue;
        if (ConditionsHold(transition)) {
            Take(transition);
            return true;
        }
    }
    const auto& clip = controller_->definition().states[static_cast<size_t>(state_)].clip;
    for (const auto& transition : controller_->TransitionsFrom(state_)) {
        if (transition.exitTime >= 0.f) {
            // Exit points ahead of the playhead are met while it moves; only a passed one on a clip that
            // does not loop stays open, waiting for its conditions.
            const double exitAt = static_cast<double>(transition.exitTime) * clip.duration;
            // The equality case covers a playhead placed exactly on the exit point by Enter: Step
            // still has to meet that point itself.
            if (clip.loop || stateTime_ < exitAt || (stateTime_ == exitAt && eventsAtPlayheadDue_)) continue;
        }
        if (ConditionsHold(transition)) {
            Take(transition);
            return true;
        }
    }
    return false;
}

// --- stepping ---

void Animator::Step(float deltaTime)
{
    if (!controller_ || state_ < 0 || !isActiveAndEnabled()) return;
    const double advance = static_cast<double>(deltaTime) * speed_;
    if (!(advance > 0.0)) return;

    // Runs once per step, so a parameter that a receiver changes further down opens a plain
    // condition transition only on the next step.
    TakeConditionTransition();
    double remaining = advance;
    int statesEntered = 0;
    for (int pass = 0;; ++pass) {
        const auto& clip = controller_->definition().states[static_cast<size_t>(state_)].clip;
        const double duration = clip.duration;
        if (pass > kMaxLoopsPerStep) {
            // A looping exit point whose conditions keep failing, on a step of a thousand loops: move on
            // without the events rather than spin.
            stateTime_ += remaining;
            eventsAtPlayheadDue_ = false;
            return;
        }

        // The nearest exit point the playhead will meet, if any.
        const AnimatorController::ResolvedTransition* exit = nullptr;
        double exitAt = std::numeric_limits<double>::infinity();
        for (const auto& transition : controller_->TransitionsFrom(state_)) {
            if (transition.exitTime < 0.f) continue;
            double point = static_cast<double>(transition.exitTime) * duration;
            // A point under the playhead counts as passed once its moment has been handled;
            // otherwise the same exit would be met again without end.
            const bool behind = point < stateTime_ || (point == stateTime_ && !eventsAtPlayheadDue_);
            if (behind) {
                if (!clip.loop) continue;
                // Moves the point to its next occurrence. With a 2 s clip, an exit at 1 and the
                // playhead at 4.5, floor(3.5 / 2) + 1 = 2 loops are added, giving 5.
                point += (std::floor((stateTime_ - point) / duration) + 1.0) * duration;
            }
            // On a tie the transition listed first is kept.
            if (point < exitAt) {
                exitAt = point;
                exit = &transition;
            }
        }

        const double from = stateTime_;
        // An exit exactly at the end of the step is still taken in this step.
        const bool reachesExit = exit && exitAt <= from + remaining;
        const double to = reachesExit ? exitAt : from + remaining;
        // A receiver has changed the state or disabled the animator. Returning before stateTime_
        // is written keeps the time that Enter has set, and the rest of the step is dropped.
        if (!RaiseEvents(from, to)) return;
        stateTime_ = to;
        eventsAtPlayheadDue_ = false;
        // What is left carries over: at 0.9 with 0.3 to go and an exit at 1.0, the next state
        // starts with 0.2.
        remaining -= to - from;
        if (!reachesExit) return;
        // Tested after the events, so a receiver can still set the parameter that this exit waits
        // for. If it fails, the loop goes on in the same state with the point now behind.
        if (ConditionsHold(*exit)) {
            if (++statesEntered > kMaxStatesPerStep) return;
            Take(*exit);
        }
        // A state entered right at the end of the step still raises its events at time 0 now.
        if (!(remaining > 0.0) && !eventsAtPlayheadDue_) return;
    }
}

// Raises the current clip's events in the span from < t <= to, including from itself just after a
// state was entered. Returns false as soon as a receiver has changed the serial; the later events
// of this span are then not raised.
bool Animator::RaiseEvents(double from, double to)
{
    const auto& clip = controller_->definition().states[static_cast<size_t>(state_)].clip;
    if (clip.events.empty()) return true;
    const bool includeFrom = eventsAtPlayheadDue_;
    // Comparing state indices would miss a receiver that restarts the same state, so the serial is
    // compared.
    const uint64_t serial = serial_;
    const auto due = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    const auto raise = [&](const AnimationEventKey& key, double t) {
        stateTime_ = t;  // receivers that read the state info see the event's moment
        Dispatch(key.name);
        return serial_ == serial;
    };

    if (!clip.loop) {
        for (const auto& key : clip.events) {
            if (due(key.time) && !raise(key, key.time)) return false;
        }
        return true;
    }
    const double duration = clip.duration;
    // An event at the very end of a loop and one at the start of the next share a moment; start one
    // loop early so the former is not skipped.
    double first = std::max(0.0, std::floor(from / duration) - 1.0);
    const double last = std::floor(to / duration);
    // Keeps the latest loops when the span is huge; the events of the earlier ones are skipped.
    first = std::max(first, last - kMaxLoopsPerStep);
    for (double loop = first; loop <= last; loop += 1.0) {
        // Event times are relative to their loop: on a 2 s clip, a key at 0.5 in loop 3 is due at
        // 6.5.
        const double base = loop * duration;
        for (const auto& key : clip.events) {
            const double t = base + key.time;
            if (due(t) && !raise(key, t)) return false;
        }
    }
    return true;
}

// Delivers to every receiver on the object, even if an earlier one has changed the state; the
// caller checks the serial only afterwards. An exception is logged and the remaining receivers
// still get the event.
void Animator::Dispatch(const std::string& eventName)
{
    const auto& components = gameObject().components();
    // By index: a receiver may add components to this object while it runs.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (component->IsDestroyRequested()) continue;
        auto* receiver = ComponentCast<IAnimationEventReceiver>(component);
        if (!receiver) continue;
        try {
            receiver->OnAnimationEvent(eventName);
        } catch (const std::exception& error) {
            Log::Error("Exception in animation event '" + eventName + "' on '" + name() +
                       "': " + error.what());
        } catch (...) {
            Log::Error("Exception in animation event '" + eventName + "' on '" + name() + "'");
        }
    }
}

// --- activation ---

void Animator::OnEnable()
{
    // Listed before the state is entered. Enabling restarts the default state but keeps the
    // parameter values, triggers included.
    gameObject().world().Subsystem<AnimationSystem>().Add(*this);
    if (controller_) Enter(controller_->defaultStateIndex(), 0.0);
}

void Animator::OnDisable()
{
    // Uses the lookup that can return null, so disabling works when the world has no animation
    // system.
    if (auto* system = gameObject().world().FindSubsystem<AnimationSystem>()) system->Remove(*this);
    // Ends a step in progress when a receiver disables its own animator.
    ++serial_;
}

}  // namespace engine
