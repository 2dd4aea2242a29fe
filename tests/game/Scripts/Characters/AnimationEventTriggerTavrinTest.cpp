/*
 * Covers the relay that maps event names to lists of handlers. RegisterEvent adds a member
 * function with its owner, or a callable that is later removed by the connection it returned, and
 * PatchEvent runs what is registered under a name. Most tests raise events by hand and read the
 * calls recorded by Counter; the last one lets a real animator raise them from its clips.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "support/HeadlessWorld.h"
#include "tests/game/Scripts/Characters/CharacterModel.h"

using tavrin::test::HeadlessWorld;

namespace {

// Stands in for a listener object. The record keeps call order and repeats, so a handler run twice
// or under the wrong name shows up.
struct Counter {
    void Hit() { calls.push_back("Hit"); }
    void Other() { calls.push_back("Other"); }
    std::vector<std::string> calls;
};

class AnimationEventTriggerTavrinTest : public ::testing::Test {
protected:
    HeadlessWorld headless;
    // Members are initialised in declaration order, so headless has to stay above this line: the
    // relay's object is created in its world.
    AnimationEventTriggerTavrin& relay = headless.Create("Model").AddComponent<AnimationEventTriggerTavrin>();
    Counter counter;
};

}  // namespace

TEST_F(AnimationEventTriggerTavrinTest, StartsEmptyAndIgnoresUnknownNames)
{
    EXPECT_EQ(relay.EventCount(), 0u);
    relay.PatchEvent("Attack");  // nothing registered: nothing happens
    // Neither raising nor unregistering may add the name as a side effect, as a plain map lookup
    // with operator[] would.
    relay.UnregisterEvent("Attack", &counter, &Counter::Hit);
    EXPECT_FALSE(relay.HasEvent("Attack")) << "unregistering never creates a name";
    EXPECT_TRUE(headless.log().lines().empty());
}

TEST_F(AnimationEventTriggerTavrinTest, HandlersUnderOneNameCombineAndAreRemovedOneAtATime)
{
    int lambdaCalls = 0;
    relay.RegisterEvent("Attack", &counter, &Counter::Hit);
    relay.RegisterEvent("Attack", &counter, &Counter::Hit);  // the same handler twice runs twice
    const auto connection = relay.RegisterEvent("Attack", [&] { ++lambdaCalls; });
    relay.RegisterEvent("EndAttack", &counter, &Counter::Other);
    EXPECT_EQ(relay.HandlerCount("Attack"), 3u);

    relay.PatchEvent("Attack");
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Hit", "Hit"}));
    EXPECT_EQ(lambdaCalls, 1);

    counter.calls.clear();
    // Two identical registrations exist and one call takes away just one of them. With the lambda
    // removed by its connection, one Hit remains of the three handlers.
    relay.UnregisterEvent("Attack", &counter, &Counter::Hit);
    relay.UnregisterEvent("Attack", connection);
    relay.UnregisterEvent("Attack", &counter, &Counter::Other);  // not under this name: no change
    relay.PatchEvent("Attack");
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(lambdaCalls, 1);

    // Emptied, the name stays known and raises nothing.
    relay.UnregisterEvent("Attack", &counter, &Counter::Hit);
    EXPECT_TRUE(relay.HasEvent("Attack"));
    EXPECT_EQ(relay.HandlerCount("Attack"), 0u);
    counter.calls.clear();
    relay.PatchEvent("Attack");
    EXPECT_TRUE(counter.calls.empty());

    // Registering again under the emptied name works as on a fresh one.
    relay.RegisterEvent("Attack", &counter, &Counter::Other);
    relay.PatchEvent("Attack");
    relay.PatchEvent("EndAttack");
    // One Other comes from the handler just added under Attack, the second from the EndAttack
    // handler registered at the start, which emptying Attack left alone.
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Other", "Other"}));
}

TEST_F(AnimationEventTriggerTavrinTest, ClearAndOwnerRemovalDropHandlers)
{
    Counter other;
    relay.RegisterEvent("Attack", &counter, &Counter::Hit);
    relay.RegisterEvent("EndAttack", &counter, &Counter::Other);
    // A second owner of the same member function under the same name shows that removal goes by
    // object and not by function.
    relay.RegisterEvent("EndAttack", &other, &Counter::Other);

    // The counter is registered under both names, so the removal has to go through every name and
    // not stop at the first match.
    relay.UnregisterAll(&counter);
    relay.PatchEvent("Attack");
    relay.PatchEvent("EndAttack");
    EXPECT_TRUE(counter.calls.empty());
    EXPECT_EQ(other.calls, (std::vector<std::string>{"Other"}));

    relay.ClearEvents();
    EXPECT_EQ(relay.EventCount(), 0u);
    relay.PatchEvent("EndAttack");
    EXPECT_EQ(other.calls.size(), 1u);
}

TEST_F(AnimationEventTriggerTavrinTest, HandlerMayEmptyTheRelayWhileItRuns)
{
    int later = 0;
    // This handler empties the very list it is being called from, itself included. PatchEvent must
    // cope with that and must not go on to the next handler from a stale copy.
    relay.RegisterEvent("Attack", [&] { relay.ClearEvents(); });
    relay.RegisterEvent("Attack", [&] { ++later; });
    relay.PatchEvent("Attack");
    EXPECT_EQ(later, 0) << "handlers cleared during the raise do not run";
    EXPECT_EQ(relay.EventCount(), 0u);
}

TEST_F(AnimationEventTriggerTavrinTest, ReceivesTheAnimatorsEventsFromTheClips)
{
    auto model = tavrin::test::MakeCharacterModel(headless.world(), tavrin::test::CharacterAnimator());
    ASSERT_NE(model.animator->controller(), nullptr);
    std::vector<std::string> heard;
    model.relay->RegisterEvent("Attack", [&] { heard.push_back("Attack"); });
    model.relay->RegisterEvent("EndAttack", [&] { heard.push_back("EndAttack"); });

    // The controller starts the swing, the animator plays the clip, and the clip's events reach
    // the relay by name; nothing here calls PatchEvent.
    model.controller->Attack();
    headless.StepSeconds(0.2);
    EXPECT_TRUE(heard.empty()) << "no swing lands this early";
    headless.StepSeconds(1.0);
    // Comparing the whole list also proves that each event is raised once and that the hit comes
    // before the end.
    EXPECT_EQ(heard, (std::vector<std::string>{"Attack", "EndAttack"}));
    EXPECT_TRUE(model.animator->IsInState("Idle"));
}
