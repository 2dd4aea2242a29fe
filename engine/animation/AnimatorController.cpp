#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/animation/AnimatorHash.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Shortest clip accepted; anything shorter would make a looping clip spin thousands of times a frame.
constexpr float kMinimumDuration = 1e-3f;

using Json = nlohmann::json;

// Validation stops at the first fault and reports it once, naming the source and the field.
struct Fault {
    std::string field;
    std::string expected;
};

bool Fails(std::optional<Fault>& fault, std::string field, std::string expected)
{
    if (!fault) fault = Fault{std::move(field), std::move(expected)};
    return false;
}

bool FitsType(AnimatorController::ConditionMode mode, AnimatorController::ParameterType type)
{
    using Mode = AnimatorController::ConditionMode;
    using Type = AnimatorController::ParameterType;
    switch (mode) {
        case Mode::If: return type == Type::Bool || type == Type::Trigger;
        case Mode::IfNot: return type == Type::Bool;
        case Mode::Equals:
        case Mode::NotEquals: return type == Type::Int;
        case Mode::Greater:
        case Mode::Less: return type == Type::Int || type == Type::Float;
    }
    return false;
}

// --- JSON reading: each reader fills `fault` and returns false on the first problem ---

bool ReadString(const Json& j, const char* key, std::string& out, const std::string& at,
                std::optional<Fault>& fault, bool required = true)
{
    auto it = j.find(key);
    if (it == j.end()) return required ? Fails(fault, at + key, "a string") : true;
    if (!it->is_string()) return Fails(fault, at + key, "a string");
    out = it->get<std::string>();
    return true;
}

bool ReadNumber(const Json& j, const char* key, float& out, const std::string& at,
                std::optional<Fault>& fault, bool required)
{
    auto it = j.find(key);
    if (it == j.end()) return required ? Fails(fault, at + key, "a number") : true;
    if (!it->is_number()) return Fails(fault, at + key, "a number");
    out = it->get<float>();
    return true;
}

bool ReadBool(const Json& j, const char* key, bool& out, const std::string& at, std::optional<Fault>& fault)
{
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return Fails(fault, at + key, "true or false");
    out = it->get<bool>();
    return true;
}

const Json* ReadArray(const Json& j, const char* key, const std::string& at, std::optional<Fault>& fault,
                      bool required)
{
    static const Json kEmpty = Json::array();
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) Fails(fault, at + key, "an array");
        return required ? nullptr : &kEmpty;
    }
    if (!it->is_array()) {
        Fails(fault, at + key, "an array");
        return nullptr;
    }
    return &*it;
}

bool ReadParameterType(const std::string& text, AnimatorController::ParameterType& out)
{
    using Type = AnimatorController::ParameterType;
    if (text == "int")
        out = Type::Int;
    else if (text == "float")
        out = Type::Float;
    else if (text == "bool")
        out = Type::Bool;
    else if (text == "trigger")
        out = Type::Trigger;
    else
        return false;
    return true;
}

bool ReadMode(const std::string& text, AnimatorController::ConditionMode& out)
{
    using Mode = AnimatorController::ConditionMode;
    if (text == "if")
        out = Mode::If;
    else if (text == "ifNot")
        out = Mode::IfNot;
    else if (text == "equals")
        out = Mode::Equals;
    else if (text == "notEquals")
        out = Mode::NotEquals;
    else if (text == "greater")
        out = Mode::Greater;
    else if (text == "less")
        out = Mode::Less;
    else
        return false;
    return true;
}

bool ReadDefinition(const Json& root, AnimatorController::Definition& def, std::optional<Fault>& fault)
{
    if (!root.is_object()) return Fails(fault, "(document)", "a JSON object");
    if (!ReadString(root, "name", def.name, "", fault, false)) return false;
    if (!ReadString(root, "defaultState", def.defaultState, "", fault, false)) return false;

    const Json* parameters = ReadArray(root, "parameters", "", fault, false);
    if (!parameters) return false;
    for (size_t i = 0; i < parameters->size(); ++i) {
        const Json& p = (*parameters)[i];
        const std::string at = "parameters[" + std::to_string(i) + "].";
        if (!p.is_object()) return Fails(fault, at.substr(0, at.size() - 1), "an object");
        AnimatorController::Parameter param;
        std::string type;
        if (!ReadString(p, "name", param.name, at, fault)) return false;
        if (!ReadString(p, "type", type, at, fault)) return false;
        if (!ReadParameterType(type, param.type))
            return Fails(fault, at + "type", "int, float, bool or trigger");
        if (!ReadNumber(p, "default", param.defaultValue, at, fault, false)) return false;
        def.parameters.push_back(std::move(param));
    }

    const Json* states = ReadArray(root, "states", "", fault, true);
    if (!states) return false;
    for (size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        const std::string at = "states[" + std::to_string(i) + "].";
        if (!s.is_object()) return Fails(fault, at.substr(0, at.size() - 1), "an object");
        AnimatorController::State state;
        if (!ReadString(s, "name", state.name, at, fault)) return false;
        auto clipIt = s.find("clip");
        if (clipIt == s.end() || !clipIt->is_object()) return Fails(fault, at + "clip", "an object");
        const Json& c = *clipIt;
        const std::string clipAt = at + "clip.";
        state.clip.name = state.name;
        if (!ReadString(c, "name", state.clip.name, clipAt, fault, false)) return false;
        if (!ReadNumber(c, "duration", state.clip.duration, clipAt, fault, true)) return false;
        if (!ReadBool(c, "loop", state.clip.loop, clipAt, fault)) return false;
        const Json* events = ReadArray(c, "events", clipAt, fault, false);
        if (!events) return false;
        for (size_t e = 0; e < events->size(); ++e) {
            const Json& ev = (*events)[e];
            const std::string evAt = clipAt + "events[" + std::to_string(e) + "].";
            if (!ev.is_object()) return Fails(fault, evAt.substr(0, evAt.size() - 1), "an object");
            AnimationEventKey key;
            if (!ReadString(ev, "name", key.name, evAt, fault)) return false;
            if (!ReadNumber(ev, "time", key.time, evAt, fault, true)) return false;
            state.clip.events.push_back(std::move(key));
        }
        def.states.push_back(std::move(state));
    }

    const Json* transitions = ReadArray(root, "transitions", "", fault, false);
    if (!transitions) return false;
    for (size_t i = 0; i < transitions->size(); ++i) {
        const Json& t = (*transitions)[i];
        const std::string at = "transitions[" + std::to_string(i) + "].";
        if (!t.is_object()) return Fails(fault, at.substr(0, at.size() - 1), "an object");
        AnimatorController::Transition tr;
        if (!ReadString(t, "from", tr.from, at, fault, false)) return false;
        if (!ReadString(t, "to", tr.to, at, fault)) return false;
        if (!ReadNumber(t, "exitTime", tr.exitTime, at, fault, false)) return false;
        if (!ReadBool(t, "canTransitionToSelf", tr.canTransitionToSelf, at, fault)) return false;
        const Json* conditions = ReadArray(t, "conditions", at, fault, false);
        if (!conditions) return false;
        for (size_t k = 0; k < conditions->size(); ++k) {
            const Json& cj = (*conditions)[k];
            const std::string cAt = at + "conditions[" + std::to_string(k) + "].";
            if (!cj.is_object()) return Fails(fault, cAt.substr(0, cAt.size() - 1), "an object");
            AnimatorController::Condition cond;
            std::string mode;
            if (!ReadString(cj, "parameter", cond.parameter, cAt, fault)) return false;
            if (!ReadString(cj, "mode", mode, cAt, fault)) return false;
            if (!ReadMode(mode, cond.mode)) {
                return Fails(fault, cAt + "mode", "if, ifNot, equals, notEquals, greater or less");
            }
            if (!ReadNumber(cj, "value", cond.threshold, cAt, fault, false)) return false;
            tr.conditions.push_back(std::move(cond));
        }
        def.transitions.push_back(std::move(tr));
    }
    return true;
}

}  // namespace

// Validates, sorts the clips' events and resolves every name to an index, so an animator step never
// looks anything up by name.
std::shared_ptr<AnimatorController> AnimatorController::Create(Definition definition, std::string_view source)
{
    std::optional<Fault> fault;
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    AnimatorController& c = *controller;

    auto check = [&]() -> bool {
        for (size_t i = 0; i < definition.parameters.size(); ++i) {
            const std::string at = "parameters[" + std::to_string(i) + "].name";
            const std::string& name = definition.parameters[i].name;
            if (name.empty()) return Fails(fault, at, "a non-empty name");
            if (!c.parameterByHash_.emplace(AnimatorHash(name), static_cast<int>(i)).second) {
                return Fails(fault, at, "a name no other parameter has (or hashes to): '" + name + "'");
            }
        }
        if (definition.states.empty()) return Fails(fault, "states", "at least one state");
        for (size_t i = 0; i < definition.states.size(); ++i) {
            State& state = definition.states[i];
            const std::string at = "states[" + std::to_string(i) + "].";
            if (state.name.empty()) return Fails(fault, at + "name", "a non-empty name");
            if (!c.stateByHash_.emplace(AnimatorHash(state.name), static_cast<int>(i)).second) {
                return Fails(fault, at + "name",
                             "a name no other state has (or hashes to): '" + state.name + "'");
            }
            if (!(state.clip.duration >= kMinimumDuration) || !std::isfinite(state.clip.duration)) {
                return Fails(fault, at + "clip.duration", "a number of seconds >= 0.001");
            }
            for (size_t e = 0; e < state.clip.events.size(); ++e) {
                const AnimationEventKey& key = state.clip.events[e];
                const std::string evAt = at + "clip.events[" + std::to_string(e) + "].";
                if (key.name.empty()) return Fails(fault, evAt + "name", "a non-empty name");
                if (!(key.time >= 0.f && key.time <= state.clip.duration)) {
                    return Fails(fault, evAt + "time", "seconds between 0 and the clip's duration");
                }
            }
            std::stable_sort(
                state.clip.events.begin(), state.clip.events.end(),
                [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
        }
        if (definition.defaultState.empty()) definition.defaultState = definition.states.front().name;
        c.defaultState_ = -1;
        if (auto it = c.stateByHash_.find(AnimatorHash(definition.defaultState));
            it != c.stateByHash_.end()) {
            c.defaultState_ = it->second;
        }
        if (c.defaultState_ < 0) return Fails(fault, "defaultState", "the name of a state");

        c.fromState_.resize(definition.states.size());
        for (size_t i = 0; i < definition.transitions.size(); ++i) {
            const Transition& t = definition.transitions[i];
            const std::string at = "transitions[" + std::to_string(i) + "].";
            ResolvedTransition resolved;
            resolved.to = c.StateIndex(AnimatorHash(t.to));
            if (resolved.to < 0) return Fails(fault, at + "to", "the name of a state");
            const bool anyState = t.from == kAnyState;
            const int from = anyState ? -1 : c.StateIndex(AnimatorHash(t.from));
            if (!anyState && from < 0) return Fails(fault, at + "from", "the name of a state or \"*\"");
            if (!std::isfinite(t.exitTime)) return Fails(fault, at + "exitTime", "a number");
            if (anyState && t.exitTime >= 0.f) {
                return Fails(fault, at + "exitTime", "no exit time on an any-state transition");
            }
            if (t.conditions.empty() && t.exitTime < 0.f) {
                return Fails(fault, at + "conditions", "at least one condition, or an exit time");
            }
            resolved.exitTime = t.exitTime < 0.f ? -1.f : t.exitTime;
            resolved.canTransitionToSelf = t.canTransitionToSelf;
            for (size_t k = 0; k < t.conditions.size(); ++k) {
                const Condition& cond = t.conditions[k];
                const std::string cAt = at + "conditions[" + std::to_string(k) + "].";
                const int param = c.ParameterIndex(AnimatorHash(cond.parameter));
                if (param < 0) return Fails(fault, cAt + "parameter", "the name of a parameter");
                if (!FitsType(cond.mode, definition.parameters[static_cast<size_t>(param)].type)) {
                    return Fails(fault, cAt + "mode", "a mode that fits the parameter's type");
                }
                resolved.conditions.push_back({param, cond.mode, cond.threshold});
            }
            (anyState ? c.anyState_ : c.fromState_[static_cast<size_t>(from)]).push_back(std::move(resolved));
        }
        return true;
    };

    if (!check()) {
        Log::Error("Animator controller '" + std::string(source) + "': field '" + fault->field +
                   "' should be " + fault->expected);
        return nullptr;
    }
    c.definition_ = std::move(definition);
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 std::string_view source)
{
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        Log::Error("Animator controller '" + std::string(source) + "': not valid JSON");
        return nullptr;
    }
    Definition definition;
    std::optional<Fault> fault;
    if (!ReadDefinition(root, definition, fault)) {
        Log::Error("Animator controller '" + std::string(source) + "': field '" + fault->field +
                   "' should be " + fault->expected);
        return nullptr;
    }
    return Create(std::move(definition), source);
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Animator controller '" + path.string() + "': cannot be read");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path.string());
}

int AnimatorController::ParameterIndex(int32_t hash) const
{
    auto it = parameterByHash_.find(hash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::StateIndex(int32_t hash) const
{
    auto it = stateByHash_.find(hash);
    return it == stateByHash_.end() ? -1 : it->second;
}

int AnimatorController::StateIndex(std::string_view name) const
{
    return StateIndex(AnimatorHash(name));
}

const std::vector<AnimatorController::ResolvedTransition>& AnimatorController::TransitionsFrom(
    int state) const
{
    static const std::vector<ResolvedTransition> kNone;
    if (state < 0 || static_cast<size_t>(state) >= fromState_.size()) return kNone;
    return fromState_[static_cast<size_t>(state)];
}

}  // namespace engine
