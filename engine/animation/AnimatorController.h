#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

// The state machine an Animator runs: parameters, states (each one clip) and transitions. Built once
// from a Definition (code or JSON), validated, then shared read-only by every animator that uses it.
//
// Transitions:
// - `from` is a state name, or kAnyState for a transition checked whatever the current state is.
// - Every condition must hold. A transition taken resets the triggers its conditions use; a trigger
//   nobody uses stays set until a transition uses it or ResetTrigger clears it.
// - Without an exit time a transition is checked once per animator step, before the playhead moves:
//   any-state transitions first, then those of the current state, each list in declared order; the
//   first that holds is taken (one per step). An any-state transition to the current state is skipped
//   unless canTransitionToSelf.
// - With an exit time (normalized, >= 0) it is taken when the playhead reaches exitTime x duration
//   and its conditions hold then. On a looping clip it is checked again one duration later each time;
//   on a clip that does not loop, once past that point it is taken as soon as its conditions hold.
class AnimatorController {
public:
    static constexpr const char* kAnyState = "*";

    enum class ParameterType { Int, Float, Bool, Trigger };
    enum class ConditionMode {
        If,         // bool true, trigger set
        IfNot,      // bool false
        Equals,     // int == threshold
        NotEquals,  // int != threshold
        Greater,    // int or float > threshold
        Less,       // int or float < threshold
    };

    struct Parameter {
        std::string name{};
        ParameterType type = ParameterType::Int;
        float defaultValue = 0.f;  // ints are rounded; bools are true when != 0; triggers start unset
    };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.f;
    };
    struct State {
        std::string name{};
        AnimationClip clip;
    };
    struct Transition {
        std::string from = kAnyState;
        std::string to;
        std::vector<Condition> conditions{};
        float exitTime = -1.f;  // normalized; < 0 means none
        bool canTransitionToSelf = false;
    };
    struct Definition {
        std::string name{};
        std::string defaultState{};  // empty: the first state
        std::vector<Parameter> parameters{};
        std::vector<State> states{};
        std::vector<Transition> transitions{};
    };

    // Validated and resolved forms, indices into the definition's lists.
    struct ResolvedCondition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.f;
    };
    struct ResolvedTransition {
        int to = -1;
        std::vector<ResolvedCondition> conditions;
        float exitTime = -1.f;
        bool canTransitionToSelf = false;
    };

    // Null, with one error naming `source` and the faulty field, when the definition is not sound:
    // no state, duplicate or unknown names, durations <= 0, event times outside the clip, conditions
    // whose mode does not fit the parameter's type.
    static std::shared_ptr<AnimatorController> Create(Definition definition,
                                                      std::string_view source = "code");
    // The JSON form (see content/animation/*.json):
    //   { "name", "defaultState", "parameters": [{"name", "type": "int|float|bool|trigger", "default"}],
    //     "states": [{"name", "clip": {"name", "duration", "loop", "events": [{"name", "time"}]}}],
    //     "transitions": [{"from" ("*" = any state), "to", "exitTime", "canTransitionToSelf",
    //                      "conditions": [{"parameter", "mode": "if|ifNot|equals|notEquals|greater|less",
    //                                      "value"}]}] }
    // `source` names the text in error lines (usually the file).
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string_view source);
    // Null with one error when the file cannot be read or is not a sound controller.
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& path);

    const Definition& definition() const { return definition_; }
    const std::string& name() const { return definition_.name; }
    int defaultStateIndex() const { return defaultState_; }
    // -1 when absent. Hashes are Animator::StringToHash of the name.
    int ParameterIndex(int32_t hash) const;
    int StateIndex(int32_t hash) const;
    int StateIndex(std::string_view name) const;
    const std::vector<ResolvedTransition>& anyStateTransitions() const { return anyState_; }
    const std::vector<ResolvedTransition>& TransitionsFrom(int state) const;

private:
    AnimatorController() = default;

    Definition definition_;
    int defaultState_ = 0;
    std::unordered_map<int32_t, int> parameterByHash_;
    std::unordered_map<int32_t, int> stateByHash_;
    std::vector<ResolvedTransition> anyState_;
    std::vector<std::vector<ResolvedTransition>> fromState_;
};

}  // namespace engine
