/*
 * Checks which animator controllers are accepted and what a refused one leaves in the log. A JSON
 * document that loads is the common base: the first test reads it from a file and looks at the
 * resolved indices, the second feeds in broken variants of it plus a few short texts and compares
 * the whole error line. The third does the same with definitions built in code, which reach Create
 * without going through JSON. The loops clear the shared log before the attempt they measure,
 * since it would otherwise still hold the errors of the row before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorHash.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;
using tavrin::test::TempDir;

namespace {

// The order matters to the tests: Swing is listed before Idle, so the default state has index 1
// and cannot be mistaken for a fallback to 0, and End stands before Hit, so only sorting puts Hit
// first. Idle's clip has no name, which exercises the default name. The refusal table finds its
// snippets by exact text, spaces included, so reformatting this document breaks those rows.
constexpr const char* kValid = R"({
  "name": "Swinger",
  "defaultState": "Idle",
  "parameters": [ {"name": "Kind", "type": "int", "default": 2}, {"name": "Go", "type": "trigger"} ],
  "states": [
    {"name": "Swing", "clip": {"name": "swing_a", "duration": 0.8,
                               "events": [{"name": "End", "time": 0.8}, {"name": "Hit", "time": 0.3}]}},
    {"name": "Idle", "clip": {"duration": 1.5, "loop": true}}
  ],
  "transitions": [
    {"from": "*", "to": "Swing", "canTransitionToSelf": true,
     "conditions": [{"parameter": "Go", "mode": "if"}, {"parameter": "Kind", "mode": "equals", "value": 2}]},
    {"from": "Swing", "to": "Idle", "exitTime": 1}
  ]
})";

class AnimatorControllerTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so a test starts with its own world.
    HeadlessWorld headless;
};

}  // namespace

TEST_F(AnimatorControllerTest, LoadsAFileAndResolvesItsNames)
{
    TempDir dir;
    const auto path = dir.path() / "swinger.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFile opens the path.
    std::ofstream(path) << kValid;

    auto controller = AnimatorController::LoadFile(path);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(headless.log().errors().empty());
    EXPECT_EQ(controller->name(), "Swinger");
    EXPECT_EQ(controller->defaultStateIndex(), 1);
    const auto& swing = controller->definition().states[0];
    EXPECT_EQ(swing.clip.name, "swing_a");
    ASSERT_EQ(swing.clip.events.size(), 2u);
    EXPECT_EQ(swing.clip.events[0].name, "Hit") << "events sorted by time";
    EXPECT_EQ(controller->definition().states[1].clip.name, "Idle")
        << "a clip is named after its state by default";
    EXPECT_TRUE(controller->definition().states[1].clip.loop);
    EXPECT_EQ(controller->ParameterIndex(AnimatorHash("Kind")), 0);
    // Defaults are held as float whatever the parameter's type, so the int 2 comes back as 2.f.
    EXPECT_EQ(controller->definition().parameters[0].defaultValue, 2.f);

    // The "*" transition is kept in a list of its own and does not show up under the states it can
    // leave. That is why Idle, index 1, has no outgoing transitions at the end of this test
    // although Swing can be entered from it.
    ASSERT_EQ(controller->anyStateTransitions().size(), 1u);
    EXPECT_EQ(controller->anyStateTransitions()[0].to, 0);
    EXPECT_TRUE(controller->anyStateTransitions()[0].canTransitionToSelf);
    ASSERT_EQ(controller->TransitionsFrom(0).size(), 1u);
    EXPECT_FLOAT_EQ(controller->TransitionsFrom(0)[0].exitTime, 1.f);
    EXPECT_TRUE(controller->TransitionsFrom(1).empty());
}

TEST_F(AnimatorControllerTest, RefusesUnsoundDocumentsNamingTheField)
{
    struct Case {
        const char* what;
        std::string text;
        const char* field;  // the whole error line
    };
    const std::string valid = kValid;
    // Swaps the first occurrence of a snippet in a fresh copy of the valid document, leaving the
    // rest as it was. The snippet must exist: otherwise find returns npos and replace throws
    // std::out_of_range while the table is being built, so no row runs.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Indices in the messages follow the order of the document, not the sorted order: the late
    // event is events[0] because End is listed first, though Hit would be first after sorting.
    // Column 14 in the first row is one past the 13 characters of the text. Some rows break more
    // than one thing, and the expected line shows which check wins: renaming Idle to Swing also
    // leaves defaultState and a transition pointing at nothing, yet only the duplicate name is
    // reported.
    const Case cases[] = {
        {"not JSON", "{ \"states\": [", "bad.json: not valid JSON at line 1, column 14"},
        {"duplicate key", with(R"("duration": 1.5)", R"("duration": 1.5, "duration": 0)"),
         "bad.json: states[1].clip: duplicate key \"duration\""},
        {"no states", R"({"states": []})", "bad.json: states: expected at least one state"},
        {"states not an array", R"({"states": 3})",
         "bad.json: states: expected a list of states, got integer"},
        {"unknown target", with(R"("to": "Idle")", R"("to": "Sleep")"),
         "bad.json: transitions[1].to: expected the name of a state"},
        {"unknown source", with(R"("from": "Swing")", R"("from": "Walk")"),
         "bad.json: transitions[1].from: expected the name of a state or \"*\""},
        {"unknown parameter", with(R"("parameter": "Kind")", R"("parameter": "Sort")"),
         "bad.json: transitions[0].conditions[1].parameter: expected the name of a parameter"},
        {"mode against type", with(R"("mode": "equals")", R"("mode": "if")"),
         "bad.json: transitions[0].conditions[1].mode: expected a mode that fits the parameter's type"},
        {"bad mode", with(R"("mode": "equals")", R"("mode": "is")"),
         "bad.json: transitions[0].conditions[1].mode: expected \"if\", \"ifNot\", \"equals\", "
         "\"notEquals\", "
         "\"greater\" or \"less\", got \"is\""},
        {"event past the end", with(R"("time": 0.8)", R"("time": 0.9)"),
         "bad.json: states[0].clip.events[0].time: expected seconds between 0 and the clip's duration"},
        {"zero duration", with(R"("duration": 1.5)", R"("duration": 0)"),
         "bad.json: states[1].clip.duration: expected a number of seconds >= 0.001"},
        {"duplicate state", with(R"("name": "Idle", "clip")", R"("name": "Swing", "clip")"),
         "bad.json: states[1].name: expected a name no other state has (or hashes to), got \"Swing\""},
        {"bad default", with(R"("defaultState": "Idle")", R"("defaultState": "Rest")"),
         "bad.json: defaultState: expected the name of a state"},
        {"bad type", with(R"("type": "int")", R"("type": "long")"),
         "bad.json: parameters[0].type: expected \"int\", \"float\", \"bool\" or \"trigger\", got \"long\""},
        {"transition that can never fire", with(R"(, "exitTime": 1)", ""),
         "bad.json: transitions[1].conditions: expected at least one condition, or an exit time"},
        {"exit time from any state", with(R"("canTransitionToSelf": true,)", R"("exitTime": 0.5,)"),
         "bad.json: transitions[0].exitTime: expected no exit time on an any-state transition"},
        {"loop not a bool", with(R"("loop": true)", R"("loop": 1)"),
         "bad.json: states[1].clip.loop: expected a boolean, got integer"},
        // Numbers past float's range would turn into infinity on the way in.
        {"endless duration", with(R"("duration": 1.5)", R"("duration": 1e39)"),
         "bad.json: states[1].clip.duration: expected a number within float range, got 1e+39"},
        {"endless default", with(R"("default": 2)", R"("default": -1e39)"),
         "bad.json: parameters[0].default: expected a number within float range, got -1e+39"},
        {"endless threshold", with(R"("mode": "equals", "value": 2)", R"("mode": "equals", "value": 1e39)"),
         "bad.json: transitions[0].conditions[1].value: expected a number within float range, got 1e+39"},
        {"endless exit time", with(R"("exitTime": 1)", R"("exitTime": 1e39)"),
         "bad.json: transitions[1].exitTime: expected a number within float range, got 1e+39"},
    };
    for (const Case& c : cases) {
        headless.log().Clear();
        EXPECT_EQ(AnimatorController::FromJson(c.text, "bad.json"), nullptr) << c.what;
        // Exactly one line means that loading stops at the first problem instead of listing what
        // follows from it. The assertion is fatal because the next line indexes the list.
        ASSERT_EQ(headless.log().errors().size(), 1u) << c.what;
        EXPECT_EQ(headless.log().errors()[0], c.field) << c.what;
    }

    TempDir dir;
    // Problems with the file itself are reported under its full path, where FromJson uses the name
    // it was given.
    const std::pair<std::filesystem::path, std::string> files[] = {
        {"/nonexistent/controller.json", "cannot open the file"},
        {dir.path(), "cannot read the file: it is a directory"},
    };
    for (const auto& [file, problem] : files) {
        headless.log().Clear();
        EXPECT_EQ(AnimatorController::LoadFile(file), nullptr);
        EXPECT_EQ(headless.log().errors(), std::vector<std::string>{file.string() + ": " + problem});
    }
}

// Definitions built in code skip the reader's checks; the controller still refuses numbers that
// would break an animator step.
TEST_F(AnimatorControllerTest, RefusesNonFiniteNumbersInADefinition)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Returns a new definition on every call, since a case changes its copy and then moves it into
    // Create. It names no default state, which Create accepts.
    const auto base = [] {
        AnimatorController::Definition d;
        d.parameters = {{.name = "Speed", .type = AnimatorController::ParameterType::Float}};
        d.states = {{.name = "Idle", .clip = {.name = "idle", .duration = 1.f}},
                    {.name = "Run", .clip = {.name = "run", .duration = 1.f}}};
        d.transitions = {{.from = "Idle",
                          .to = "Run",
                          .conditions = {{.parameter = "Speed",
                                          .mode = AnimatorController::ConditionMode::Greater,
                                          .threshold = 0.1f}}}};
        return d;
    };
    struct Case {
        const char* what;
        // Damages one number of an otherwise good definition, so the refusal can only come from
        // that number.
        std::function<void(AnimatorController::Definition&)> breakIt;
        const char* message;
    };
    // No source name is passed to Create here, and the messages then start with "code". The
    // threshold is reported as "value", its key in the JSON form. A NaN duration gets the message
    // for the minimum length, not the one for finite numbers.
    const Case cases[] = {
        {"NaN default", [&](auto& d) { d.parameters[0].defaultValue = kNaN; },
         "code: parameters[0].default: expected a finite number"},
        {"infinite threshold", [&](auto& d) { d.transitions[0].conditions[0].threshold = kInfinity; },
         "code: transitions[0].conditions[0].value: expected a finite number"},
        {"NaN duration", [&](auto& d) { d.states[1].clip.duration = kNaN; },
         "code: states[1].clip.duration: expected a number of seconds >= 0.001"},
        {"infinite exit time", [&](auto& d) { d.transitions[0].exitTime = kInfinity; },
         "code: transitions[0].exitTime: expected a finite number"},
    };
    // Without this check the cases would prove nothing, as a base that is refused anyway would
    // also give null.
    ASSERT_NE(AnimatorController::Create(base()), nullptr);
    for (const Case& c : cases) {
        headless.log().Clear();
        AnimatorController::Definition d = base();
        c.breakIt(d);
        EXPECT_EQ(AnimatorController::Create(std::move(d)), nullptr) << c.what;
        EXPECT_EQ(headless.log().errors(), std::vector<std::string>{c.message}) << c.what;
    }
}
