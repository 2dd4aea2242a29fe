#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorHash.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;
using tavrin::test::TempDir;

namespace {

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
    HeadlessWorld headless;
};

}  // namespace

TEST_F(AnimatorControllerTest, LoadsAFileAndResolvesItsNames)
{
    TempDir dir;
    const auto path = dir.path() / "swinger.json";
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
    EXPECT_EQ(controller->definition().parameters[0].defaultValue, 2.f);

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
        const char* field;
    };
    const std::string valid = kValid;
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"not JSON", "{ \"states\": [", "not valid JSON"},
        {"no states", R"({"states": []})", "'states'"},
        {"states not an array", R"({"states": 3})", "'states'"},
        {"unknown target", with(R"("to": "Idle")", R"("to": "Sleep")"), "'transitions[1].to'"},
        {"unknown source", with(R"("from": "Swing")", R"("from": "Walk")"), "'transitions[1].from'"},
        {"unknown parameter", with(R"("parameter": "Kind")", R"("parameter": "Sort")"),
         "'transitions[0].conditions[1].parameter'"},
        {"mode against type", with(R"("mode": "equals")", R"("mode": "if")"),
         "'transitions[0].conditions[1].mode'"},
        {"bad mode", with(R"("mode": "equals")", R"("mode": "is")"), "'transitions[0].conditions[1].mode'"},
        {"event past the end", with(R"("time": 0.8)", R"("time": 0.9)"), "'states[0].clip.events[0].time'"},
        {"zero duration", with(R"("duration": 1.5)", R"("duration": 0)"), "'states[1].clip.duration'"},
        {"duplicate state", with(R"("name": "Idle", "clip")", R"("name": "Swing", "clip")"),
         "'states[1].name'"},
        {"bad default", with(R"("defaultState": "Idle")", R"("defaultState": "Rest")"), "'defaultState'"},
        {"bad type", with(R"("type": "int")", R"("type": "long")"), "'parameters[0].type'"},
        {"transition that can never fire", with(R"(, "exitTime": 1)", ""), "'transitions[1].conditions'"},
        {"exit time from any state", with(R"("canTransitionToSelf": true,)", R"("exitTime": 0.5,)"),
         "'transitions[0].exitTime'"},
        {"loop not a bool", with(R"("loop": true)", R"("loop": 1)"), "'states[1].clip.loop'"},
    };
    for (const Case& c : cases) {
        headless.log().Clear();
        EXPECT_EQ(AnimatorController::FromJson(c.text, "bad.json"), nullptr) << c.what;
        ASSERT_EQ(headless.log().errors().size(), 1u) << c.what;
        const std::string line = headless.log().errors()[0];
        EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.field), std::string::npos) << c.what << ": " << line;
    }

    headless.log().Clear();
    EXPECT_EQ(AnimatorController::LoadFile("/nonexistent/controller.json"), nullptr);
    EXPECT_TRUE(headless.log().Contains("cannot be read"));
}
