/*
 * Turns an animator description, given as a file, as JSON text or as a ready Definition, into a
 * controller whose transitions refer to states and parameters by index. LoadFile reads the text
 * and hands it to FromJson, which fills a Definition and passes it to Create, so all three routes
 * share one validation. Create works through parameters, then states, then transitions, because
 * transitions are resolved through the hash tables the earlier passes fill. A failed load logs its
 * problem and returns null, so a caller never receives a half-built controller. The lookups at the
 * end answer from those tables, with -1 for an unknown hash.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/animation/AnimatorHash.h"
#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonRecordReader.h"

namespace engine {

namespace {

// Shortest clip accepted; anything shorter would make a looping clip spin thousands of times a frame.
constexpr float kMinimumDuration = 1e-3f;

using Json = nlohmann::json;

// Validation stops at the first fault and reports it once, naming the source and the field.
struct Fault {
    // Path of the offending value, such as "states[1].clip.duration".
    std::string field;
    // A phrase that completes "expected ...", since Create joins it to the field in a single log
    // line.
    std::string expected;
};

// Records a fault unless one is already held. The result is always false, so a check can record
// and leave in one statement: return Fails(...).
bool Fails(std::optional<Fault>& fault, std::string field, std::string expected)
{
    if (!fault) fault = Fault{std::move(field), std::move(expected)};
    return false;
}

// Decides which comparisons a parameter type allows. A trigger takes only If, a bool takes If and
// IfNot, a float takes only Greater and Less, and an int takes those two plus Equals and
// NotEquals.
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
    // Reached only by a mode value outside the enumerators, which then fits no type.
    return false;
}

// --- JSON reading, in the data files' common form ---

std::optional<AnimatorController::ParameterType> ParseParameterType(std::string_view text)
{
    using Type = AnimatorController::ParameterType;
    if (text == "int") return Type::Int;
    if (text == "float") return Type::Float;
    if (text == "bool") return Type::Bool;
    if (text == "trigger") return Type::Trigger;
    return std::nullopt;
}

// Matching is exact and case-sensitive: "ifNot" gives IfNot, while "ifnot" gives nullopt.
std::optional<AnimatorController::ConditionMode> ParseMode(std::string_view text)
{
    using Mode = AnimatorController::ConditionMode;
    if (text == "if") return Mode::If;
    if (text == "ifNot") return Mode::IfNot;
    if (text == "equals") return Mode::Equals;
    if (text == "notEquals") return Mode::NotEquals;
    if (text == "greater") return Mode::Greater;
    if (text == "less") return Mode::Less;
    return std::nullopt;
}

// Builds the place of a list element for messages: "states" and 1 give "states[1]".
std::string Index(const std::string& place, size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

// A list that may be left out (then empty).
const Json* OptionalList(JsonRecordReader& reader, const char* field, const char* expected)
{
    // Static because its address is returned and must outlive the call. A present field goes
    // through reader.List instead, and callers test that result for null before looping.
    static const Json kEmpty = Json::array();
    return reader.Has(field) ? reader.List(field, expected) : &kEmpty;
}

// Fills only what the document holds, so a missing name or loop flag leaves the value already in
// `out`. The events keep document order here; Create sorts them.
void ReadClip(JsonRecordReader& clip, AnimationClip& out)
{
    if (clip.Has("name")) clip.String("name", out.name);
    clip.Float("duration", out.duration);
    if (clip.Has("loop")) clip.Bool("loop", out.loop);
    const Json* events = OptionalList(clip, "events", "a list of events");
    for (size_t e = 0; events != nullptr && e < events->size() && !clip.Failed(); ++e) {
        JsonRecordReader event((*events)[e], Index(clip.Place("events"), e));
        AnimationEventKey key;
        event.String("name", key.name);
        event.Float("time", key.time);
        // Hands the event's outcome to the clip's reader, whose Failed() is what the loop
        // condition tests.
        clip.Adopt(event);
        out.events.push_back(std::move(key));
    }
}

// Fills `def` from the document; returns the first problem, placed ("states[1].clip.duration: ..."),
// or empty.
std::string ReadDefinition(const Json& root, AnimatorController::Definition& def)
{
    // The empty place makes this the root. Each nested reader is adopted by its parent after its
    // fields are read, so a problem deep in a condition travels through the transition up to `top`
    // and stops the outer loop.
    JsonRecordReader top(root, "");
    if (top.Has("name")) top.Text("name", def.name);
    if (top.Has("defaultState")) top.Text("defaultState", def.defaultState);

    const Json* parameters = OptionalList(top, "parameters", "a list of parameters");
    for (size_t i = 0; parameters != nullptr && i < parameters->size() && !top.Failed(); ++i) {
        JsonRecordReader p((*parameters)[i], Index("parameters", i));
        AnimatorController::Parameter param;
        p.String("name", param.name);
        p.Enum("type", param.type, ParseParameterType, "\"int\", \"float\", \"bool\" or \"trigger\"");
        if (p.Has("default")) p.Float("default", param.defaultValue);
        top.Adopt(p);
        def.parameters.push_back(std::move(param));
    }

    const Json* states = top.List("states", "a list of states");
    for (size_t i = 0; states != nullptr && i < states->size() && !top.Failed(); ++i) {
        JsonRecordReader s((*states)[i], Index("states", i));
        AnimatorController::State state;
        s.String("name", state.name);
        // The clip takes the state's name first; ReadClip replaces it only when the clip has a
        // name of its own. The order matters, as the reverse would overwrite the explicit name.
        state.clip.name = state.name;
        if (const Json* clip = s.Member("clip", "an object")) {
            JsonRecordReader c(*clip, s.Place("clip"));
            ReadClip(c, state.clip);
            s.Adopt(c);
        }
        top.Adopt(s);
        def.states.push_back(std::move(state));
    }

    const Json* transitions = OptionalList(top, "transitions", "a list of transitions");
    for (size_t i = 0; transitions != nullptr && i < transitions->size() && !top.Failed(); ++i) {
        JsonRecordReader t((*transitions)[i], Index("transitions", i));
        AnimatorController::Transition tr;
        if (t.Has("from")) t.String("from", tr.from);
        t.String("to", tr.to);
        if (t.Has("exitTime")) t.Float("exitTime", tr.exitTime);
        if (t.Has("canTransitionToSelf")) t.Bool("canTransitionToSelf", tr.canTransitionToSelf);
        const Json* conditions = OptionalList(t, "conditions", "a list of conditions");
        for (size_t k = 0; conditions != nullptr && k < conditions->size() && !t.Failed(); ++k) {
            JsonRecordReader c((*conditions)[k], Index(t.Place("conditions"), k));
            AnimatorController::Condition cond;
            c.String("parameter", cond.parameter);
            c.Enum("mode", cond.mode, ParseMode,
                   "\"if\", \"ifNot\", \"equals\", \"notEquals\", \"greater\" or \"less\"");
            if (c.Has("value")) c.Float("value", cond.threshold);
            t.Adopt(c);
            tr.conditions.push_back(std::move(cond));
        }
        top.Adopt(t);
        def.transitions.push_back(std::move(tr));
    }
    // After a problem `def` may be partly filled, so it is usable only when this text is empty.
    return top.Error();
}

}  // namespace

// Validates, sorts the clips' events and resolves every name to an index, so an animator step never
// looks anything up by name.
std::shared_ptr<AnimatorController> AnimatorController::Create(Definition definition, std::string_view source)
{
    std::optional<Fault> fault;
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    AnimatorController& c = *controller;

    // A lambda, so that the first fault can leave all the nested loops at once. It works on the
    // function's own objects by reference: it fills the controller's tables, sorts events and may
    // set the default state in `definition`.
    auto check = [&]() -> bool {
        for (size_t i = 0; i < definition.parameters.size(); ++i) {
            const std::string at = "parameters[" + std::to_string(i) + "].name";
            const std::string& name = definition.parameters[i].name;
            if (name.empty()) return Fails(fault, at, "a non-empty name");
            if (!std::isfinite(definition.parameters[i].defaultValue)) {
                return Fails(fault, "parameters[" + std::to_string(i) + "].default", "a finite number");
            }
            // The stored index is the parameter's position in the definition's list. emplace
            // refuses a key already present, which catches both repeated names and different names
            // with equal hashes; either would make a lookup by hash ambiguous.
            if (!c.parameterByHash_.emplace(AnimatorHash(name), static_cast<int>(i)).second) {
                return Fails(fault, at,
                             "a name no other parameter has (or hashes to), got " + JsonFile::Quote(name));
            }
        }
        if (definition.states.empty()) return Fails(fault, "states", "at least one state");
        for (size_t i = 0; i < definition.states.size(); ++i) {
            State& state = definition.states[i];
            const std::string at = "states[" + std::to_string(i) + "].";
            if (state.name.empty()) return Fails(fault, at + "name", "a non-empty name");
            if (!c.stateByHash_.emplace(AnimatorHash(state.name), static_cast<int>(i)).second) {
                return Fails(fault, at + "name",
                             "a name no other state has (or hashes to), got " + JsonFile::Quote(state.name));
            }
            // The negated comparison also rejects NaN, because NaN >= kMinimumDuration is false.
            // Infinity passes that comparison and needs the separate isfinite test.
            if (!(state.clip.duration >= kMinimumDuration) || !std::isfinite(state.clip.duration)) {
                return Fails(fault, at + "clip.duration", "a number of seconds >= 0.001");
            }
            for (size_t e = 0; e < state.clip.events.size(); ++e) {
                const AnimationEventKey& key = state.clip.events[e];
                const std::string evAt = at + "clip.events[" + std::to_string(e) + "].";
                if (key.name.empty()) return Fails(fault, evAt + "name", "a non-empty name");
                // Both ends are allowed: in a clip of 1 second, events at 0 and at 1 pass and one
                // at 1.01 fails. A NaN time fails as well.
                if (!(key.time >= 0.f && key.time <= state.clip.duration)) {
                    return Fails(fault, evAt + "time", "seconds between 0 and the clip's duration");
                }
            }
            // Runs after the time checks, since a NaN would break the ordering the sort relies on.
            // Being stable, it keeps the written order of simultaneous events: a at 0.5, b at 0.2,
            // c at 0.5 become b, a, c.
            std::stable_sort(
                state.clip.events.begin(), state.clip.events.end(),
                [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
        }
        // front() is valid because an empty state list was rejected above.
        if (definition.defaultState.empty()) definition.defaultState = definition.states.front().name;
        c.defaultState_ = -1;
        if (auto it = c.stateByHash_.find(AnimatorHash(definition.defaultState));
            it != c.stateByHash_.end()) {
            c.defaultState_ = it->second;
        }
        if (c.defaultState_ < 0) return Fails(fault, "defaultState", "the name of a state");

        // One list per state, sized before the loop so that a transition can be appended directly
        // under the index of its source state.
        c.fromState_.resize(definition.states.size());
        for (size_t i = 0; i < definition.transitions.size(); ++i) {
            const Transition& t = definition.transitions[i];
            const std::string at = "transitions[" + std::to_string(i) + "].";
            ResolvedTransition resolved;
            resolved.to = c.StateIndex(AnimatorHash(t.to));
            if (resolved.to < 0) return Fails(fault, at + "to", "the name of a state");
            const bool anyState = t.from == kAnyState;
            // For an any-state source -1 is just a placeholder; the list choice at the end of the
            // loop never uses it as an index.
            const int from = anyState ? -1 : c.StateIndex(AnimatorHash(t.from));
            if (!anyState && from < 0) return Fails(fault, at + "from", "the name of a state or \"*\"");
            if (!std::isfinite(t.exitTime)) return Fails(fault, at + "exitTime", "a finite number");
            if (anyState && t.exitTime >= 0.f) {
                return Fails(fault, at + "exitTime", "no exit time on an any-state transition");
            }
            // A negative exit time means there is none, so a transition without conditions would
            // have nothing to wait for.
            if (t.conditions.empty() && t.exitTime < 0.f) {
                return Fails(fault, at + "conditions", "at least one condition, or an exit time");
            }
            // All negative values collapse to -1: -0.5 becomes -1, while 0 and 0.75 stay real exit
            // times.
            resolved.exitTime = t.exitTime < 0.f ? -1.f : t.exitTime;
            resolved.canTransitionToSelf = t.canTransitionToSelf;
            for (size_t k = 0; k < t.conditions.size(); ++k) {
                const Condition& cond = t.conditions[k];
                const std::string cAt = at + "conditions[" + std::to_string(k) + "].";
                const int param = c.ParameterIndex(AnimatorHash(cond.parameter));
                if (param < 0) return Fails(fault, cAt + "parameter", "the name of a parameter");
                if (!std::isfinite(cond.threshold)) return Fails(fault, cAt + "value", "a finite number");
                // Indexing is valid here because an unknown parameter has already returned.
                if (!FitsType(cond.mode, definition.parameters[static_cast<size_t>(param)].type)) {
                    return Fails(fault, cAt + "mode", "a mode that fits the parameter's type");
                }
                resolved.conditions.push_back({param, cond.mode, cond.threshold});
            }
            (anyState ? c.anyState_ : c.fromState_[static_cast<size_t>(from)]).push_back(std::move(resolved));
        }
        return true;
    };

    // Every false return in the check goes through Fails, so `fault` holds a value whenever this
    // branch runs.
    if (!check()) {
        Log::Error(std::string(source) + ": " + fault->field + ": expected " + fault->expected);
        return nullptr;
    }
    // Moved last, because the checks read it until the end. The resolved transitions hold indexes
    // rather than pointers into it, and moving the lists keeps their order, so those indexes stay
    // valid.
    c.definition_ = std::move(definition);
    return controller;
}

// Parse problems and field problems share one string and so one log message. Create runs only when
// that string is empty, and it logs its own faults under the same source.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 std::string_view source)
{
    std::string problem;
    const auto root = JsonFile::Parse(text, problem);
    Definition definition;
    if (root) problem = ReadDefinition(*root, definition);
    if (!problem.empty()) {
        Log::Error(std::string(source) + ": " + problem);
        return nullptr;
    }
    return Create(std::move(definition), source);
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& path)
{
    std::string problem;
    const auto text = JsonFile::ReadText(path, problem);
    if (!text) {
        Log::Error(JsonRecordReader::Message(path, problem));
        return nullptr;
    }
    // The path serves as the source name in later messages.
    return FromJson(*text, path.string());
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

// Must use the same hash function that Create used to fill the table.
int AnimatorController::StateIndex(std::string_view name) const
{
    return StateIndex(AnimatorHash(name));
}

// Gives the transitions that name this state as their source; any-state ones are kept in a
// separate list. An index of -1 or past the end gives an empty list, which is static so that the
// returned reference stays valid.
const std::vector<AnimatorController::ResolvedTransition>& AnimatorController::TransitionsFrom(
    int state) const
{
    static const std::vector<ResolvedTransition> kNone;
    if (state < 0 || static_cast<size_t>(state) >= fromState_.size()) return kNone;
    return fromState_[static_cast<size_t>(state)];
}

}  // namespace engine
