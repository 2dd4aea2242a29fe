/*
 * Steps an animator through frames of chosen length and checks which state it is in, where its
 * playhead stands and which clip events were heard. The fixture puts a recording listener and an
 * animator with a small state machine on one object. A test writes parameters or triggers, which
 * take effect when the next frame is stepped, and then reads the state and the listener's record.
 * Within a frame, a transition that is ready is taken first, then the playhead moves and raises
 * the events it crosses, and time left over at an exit plays into the next state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

namespace {

// The circumstances of one event, taken while it is being delivered, because the playhead may have
// moved on or changed state by the time the test looks.
struct Heard {
    std::string name;
    int64_t frame;
    float normalizedTime;
    bool inFixedStep;
};

// Records every event with the frame and the animator's playhead at that moment.
class Listener : public Behaviour, public IAnimationEventReceiver {
public:
    void OnAnimationEvent(const std::string& name) override
    {
        // Looked up at delivery, so the listener can be added to the object before the animator
        // is.
        auto* animator = GetComponent<Animator>();
        heard.push_back({name, Time::frameCount(), animator->GetCurrentStateInfo().normalizedTime,
                         Time::inFixedTimeStep()});
        // Runs after the event is stored, so an event still counts as heard when this hook throws
        // or switches the state.
        if (onEvent) onEvent(name);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& h : heard) names.push_back(h.name);
        return names;
    }
    size_t Count(const std::string& name) const
    {
        size_t n = 0;
        for (const auto& h : heard) n += h.name == name;
        return n;
    }

    std::vector<Heard> heard;
    // Optional hook for a test to act from inside the delivery. When empty, events are only
    // recorded.
    std::function<void(const std::string&)> onEvent;
};

// Marks the point in the frame where the behaviours' Update ran.
class UpdateMarker : public Behaviour {
public:
    void Update() override { updatedOnFrame = Time::frameCount(); }
    // Starts at -1 so that it matches no frame before the first Update.
    int64_t updatedOnFrame = -1;
};

// Builds a transition that can leave whichever state is playing. With toSelf false it does not
// apply while its target is already playing, so the trigger stays pending; the attacks pass true
// so that a new trigger restarts the same swing.
AnimatorController::Transition AnyTo(std::string to, std::vector<AnimatorController::Condition> conditions,
                                     bool toSelf = false)
{
    return {.from = AnimatorController::kAnyState,
            .to = std::move(to),
            .conditions = std::move(conditions),
            .canTransitionToSelf = toSelf};
}

// A character-like machine: a looping idle, three attack swings chosen by "AttackType" when "Attack"
// fires, each returning to Idle at its end, and states chosen by "State" with "OnChange".
std::shared_ptr<AnimatorController> MakeController()
{
    AnimatorController::Definition def{.name = "Test", .defaultState = "Idle"};
    def.parameters = {{"State", Type::Int, 0.f},
                      {"AttackType", Type::Int, 0.f},
                      {"OnChange", Type::Trigger, 0.f},
                      {"Attack", Type::Trigger, 0.f},
                      {"Blend", Type::Float, 0.5f}};
    def.states.push_back(
        {"Idle", {.name = "idle", .duration = 1.f, .loop = true, .events = {{"Tick", 0.5f}}}});
    // An event at time 0 is raised on entering the state and again at each loop boundary.
    def.states.push_back({"Run", {.name = "run", .duration = 1.f, .loop = true, .events = {{"Step", 0.f}}}});
    // Has no events and no way out by itself, so once entered it stays until a trigger or Play
    // moves the animator on.
    def.states.push_back({"Die", {.name = "die", .duration = 2.f}});
    for (int k = 0; k < 3; ++k) {
        const std::string name = "Attack" + std::to_string(k);
        // Listed out of order on purpose: the controller sorts them.
        def.states.push_back(
            {name, {.name = name, .duration = 1.f, .events = {{"EndAttack", 1.f}, {"Hit", 0.4f}}}});
        def.transitions.push_back(
            AnyTo(name, {{"Attack", Mode::If}, {"AttackType", Mode::Equals, float(k)}}, true));
        // Needs no condition because it has an exit time, counted in clip lengths: 1 is the end of
        // the swing.
        def.transitions.push_back({.from = name, .to = "Idle", .exitTime = 1.f});
    }
    def.transitions.push_back(AnyTo("Idle", {{"OnChange", Mode::If}, {"State", Mode::Equals, 0.f}}));
    def.transitions.push_back(AnyTo("Run", {{"OnChange", Mode::If}, {"State", Mode::Equals, 1.f}}));
    def.transitions.push_back(AnyTo("Die", {{"OnChange", Mode::If}, {"State", Mode::Equals, 5.f}}));
    return AnimatorController::Create(std::move(def), "test");
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : object(headless.Create("Model"))
    {
        listener = &object.AddComponent<Listener>();
        animator = &object.AddComponent<Animator>();
        animator->SetController(MakeController());
    }

    // Starts a swing at the start of the next frame; the frame then plays `seconds` of it.
    void Swing(int attackType)
    {
        animator->SetInteger("AttackType", attackType);
        animator->SetTrigger("Attack");
    }
    // Counts in clip lengths, not seconds. Nearly all clips here last 1 s, so the two agree,
    // except in Die, which lasts 2 s.
    float Normalized() const { return animator->GetCurrentStateInfo().normalizedTime; }

    // Must stay above object: members are initialised in declaration order, and object is created
    // from this world.
    HeadlessWorld headless;
    GameObject& object;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, TriggerWithIntegerParameterSelectsTheMatchingState)
{
    // Create returns null for a definition it refuses, so this confirms that the fixture's machine
    // was accepted.
    ASSERT_NE(animator->controller(), nullptr);
    // Goes straight from one swing into the next, with no return to Idle in between, which shows
    // that the attack transitions apply from any state.
    for (int type : {0, 1, 2, 1}) {
        Swing(type);
        headless.Step(1, 0.1);
        EXPECT_TRUE(animator->IsInState("Attack" + std::to_string(type))) << "AttackType " << type;
        EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Attack")))
            << "the transition consumes it";
        EXPECT_NEAR(Normalized(), 0.1f, 1e-4f);
    }
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilATransitionUsesIt)
{
    Swing(7);  // no state for 7
    // Both conditions must hold: Attack is set, but no transition has 7 as its AttackType. The
    // trigger is therefore not used up and fires as soon as the integer fits.
    headless.Step(3, 0.1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Attack")));

    animator->SetInteger("AttackType", 2);
    headless.Step(1, 0.1);
    EXPECT_TRUE(animator->IsInState("Attack2"));

    animator->SetTrigger("Attack");
    animator->ResetTrigger("Attack");
    animator->SetInteger("AttackType", 0);
    headless.Step(1, 0.1);
    EXPECT_TRUE(animator->IsInState("Attack2")) << "a reset trigger starts nothing";
}

TEST_F(AnimatorTest, AnyStateTransitionsFollowTheIntegerOnTheTrigger)
{
    const int32_t state = Animator::StringToHash("State");
    const int32_t onChange = Animator::StringToHash("OnChange");
    animator->SetInteger(state, 1);
    headless.Step(1, 0.1);
    EXPECT_TRUE(animator->IsInState("Idle")) << "the integer alone changes nothing";

    animator->SetTrigger(onChange);
    headless.Step(1, 0.1);
    EXPECT_TRUE(animator->IsInState("Run"));

    // Asking again for the state already playing does not restart it.
    animator->SetTrigger(onChange);
    headless.Step(1, 0.1);
    // 0.1 s from the frame that entered Run plus 0.1 s from this one; a restart would give 0.1.
    // The transition to Run was not taken, so OnChange is still set.
    EXPECT_NEAR(Normalized(), 0.2f, 1e-4f);

    animator->SetInteger(state, 5);
    headless.Step(1, 0.1);
    EXPECT_TRUE(animator->IsInState("Die")) << "the trigger left pending above applies now";
    EXPECT_EQ(animator->GetInteger(state), 5);
}

TEST_F(AnimatorTest, EventsFireOnceWhenThePlayheadCrossesThem)
{
    Swing(0);
    std::vector<int64_t> frames;
    for (int i = 0; i < 9; ++i) {
        headless.Step(1, 0.1);
        frames.push_back(Time::frameCount());
    }
    // Frame 4 moves the swing from 0.3 s to 0.4 s, frame 9 to its end.
    ASSERT_EQ(listener->Names(), (std::vector<std::string>{"Hit"}));
    // The fourth frame reaches 0.4 s, as the frame that starts the swing already plays 0.1 s of
    // it.
    EXPECT_EQ(listener->heard[0].frame, frames[3]);
    EXPECT_NEAR(listener->heard[0].normalizedTime, 0.4f, 1e-5f);

    // The tenth frame brings the swing from 0.9 s to 1.0 s, where EndAttack sits.
    headless.Step(1, 0.1);
    EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Hit", "EndAttack"}));
    EXPECT_NEAR(listener->heard[1].normalizedTime, 1.f, 1e-5f);
    headless.Step(20, 0.1);
    // Counted by name, since the animator is back in Idle by now and its Tick is recorded too.
    EXPECT_EQ(listener->Count("Hit"), 1u);
    EXPECT_EQ(listener->Count("EndAttack"), 1u);
}

TEST_F(AnimatorTest, ExitTimeReturnsToTheDefaultStateWithTheRestOfTheStep)
{
    Swing(1);
    headless.Step(1, 0.25);
    headless.Step(3, 0.25);  // exactly the swing's length
    // The four frames add up to 1.0 s. Reaching the exit time exactly is enough to leave, and
    // nothing remains to play into Idle.
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(Normalized(), 0.f, 1e-5f);
    EXPECT_EQ(listener->Count("EndAttack"), 1u) << "the end event comes before leaving";

    Swing(2);
    headless.Step(1, 0.3);
    headless.Step(1, 0.3);
    headless.Step(1, 0.3);
    headless.Step(1, 0.3);  // 1.2 s: 0.2 s into Idle
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(Normalized(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingClipRaisesItsEventOncePerLoop)
{
    headless.Step(20, 0.1);  // two loops of Idle
    EXPECT_EQ(listener->Count("Tick"), 2u);
    EXPECT_NEAR(listener->heard[0].normalizedTime, 0.5f, 1e-5f);
    // The playhead of a looping clip is not wrapped: 1.5 means halfway through the second loop.
    EXPECT_NEAR(listener->heard[1].normalizedTime, 1.5f, 1e-5f);
    EXPECT_NEAR(Normalized(), 2.f, 1e-4f);
}

TEST_F(AnimatorTest, OneLongStepRaisesEveryCrossedEventInOrder)
{
    // Run has "Step" at 0 (also its loop boundary); a 10x speed turns a 0.25 s frame into 2.5 loops.
    animator->SetInteger("State", 1);
    animator->SetTrigger("OnChange");
    headless.Step(1, 0.01);
    ASSERT_TRUE(animator->IsInState("Run"));
    EXPECT_EQ(listener->Count("Step"), 1u) << "entering the state crosses time 0";

    listener->heard.clear();
    animator->SetSpeed(10.f);
    headless.Step(1, 0.249);  // 0.1 + 2.49 = 2.5 s of clip time
    // The playhead goes from 0.01 s to 2.5 s and crosses the boundaries at 1.0 and 2.0. The
    // listener sees it at each event's own time, not at the 2.5 where the step ends.
    EXPECT_EQ(listener->Count("Step"), 2u);
    ASSERT_EQ(listener->heard.size(), 2u);
    EXPECT_NEAR(listener->heard[0].normalizedTime, 1.f, 1e-4f);
    EXPECT_NEAR(listener->heard[1].normalizedTime, 2.f, 1e-4f);

    // A non-looping swing crossed in one step: both events, in clip order, then back to Idle.
    listener->heard.clear();
    Swing(0);
    headless.Step(1, 0.14);  // 1.4 s of clip time
    // Idle's Tick is missing because the remaining 0.4 s stops short of its 0.5 s.
    EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Hit", "EndAttack"}));
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(Normalized(), 0.4f, 1e-4f) << "the rest of the step plays into Idle";
}

TEST_F(AnimatorTest, SpeedScalesWhenEventsFire)
{
    struct Case {
        float speed;
        int framesToHit;  // frames of 0.1 s until the event at 0.4 s of clip time
    };
    // Frames needed are 0.4 / (0.1 * speed): at speed 0.5 a frame plays 0.05 s of the clip, which
    // makes 8.
    for (const Case& c : {Case{1.f, 4}, Case{2.f, 2}, Case{0.5f, 8}, Case{4.f, 1}}) {
        // Leaves the swing of the case before, so its remaining events cannot mix with the new
        // ones.
        animator->Play("Idle");
        listener->heard.clear();
        animator->SetSpeed(c.speed);
        Swing(0);
        int frames = 0;
        // The limit turns an event that never comes into a failed comparison instead of an endless
        // loop.
        while (listener->Count("Hit") == 0 && frames < 50) {
            headless.Step(1, 0.1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToHit) << "speed " << c.speed;
    }
    animator->SetSpeed(-1.f);
    // Negative speeds are clamped to 0; clips do not play backwards.
    EXPECT_EQ(animator->speed(), 0.f);
}

TEST_F(AnimatorTest, NothingMovesAtTimeScaleZero)
{
    Swing(0);
    headless.Step(1, 0.3);
    Time::SetTimeScale(0.f);
    animator->SetInteger("State", 5);
    animator->SetTrigger("OnChange");
    // A frame without time takes no transitions either, so OnChange stays set through all sixty.
    headless.Step(60, 0.1);
    EXPECT_TRUE(animator->IsInState("Attack0"));
    EXPECT_NEAR(Normalized(), 0.3f, 1e-5f);
    EXPECT_TRUE(listener->heard.empty());

    // At speed 0 the same holds while the game runs.
    Time::SetTimeScale(1.f);
    animator->SetSpeed(0.f);
    headless.Step(10, 0.1);
    EXPECT_TRUE(animator->IsInState("Attack0"));
    EXPECT_TRUE(listener->heard.empty());

    animator->SetSpeed(1.f);
    // This frame would carry the swing from 0.3 s to 0.4 s and raise Hit. That nothing is heard
    // shows that the transition is taken before the playhead moves.
    headless.Step(1, 0.1);
    EXPECT_TRUE(animator->IsInState("Die")) << "the pending trigger applies once time runs";
    EXPECT_TRUE(listener->heard.empty()) << "leaving the swing early drops its events";
}

TEST_F(AnimatorTest, EventsComeFromTheFrameAfterUpdateNotFromTheFixedStep)
{
    auto& marker = object.AddComponent<UpdateMarker>();
    std::vector<bool> afterUpdate;
    listener->onEvent = [&](const std::string&) {
        // Equal only if Update has already run in the frame that delivers the event; if events
        // came first, the marker would still hold the frame before.
        afterUpdate.push_back(marker.updatedOnFrame == Time::frameCount());
    };
    Swing(0);
    // Frames of 0.05 s run two or three fixed steps each.
    headless.Step(20, 0.05);
    ASSERT_EQ(listener->Names(), (std::vector<std::string>{"Hit", "EndAttack"}));
    for (const auto& h : listener->heard) {
        EXPECT_FALSE(h.inFixedStep) << h.name;
    }
    EXPECT_EQ(afterUpdate, (std::vector<bool>{true, true})) << "raised after the frame's Update";
}

TEST_F(AnimatorTest, EveryReceiverOnTheObjectHearsEvenIfOneThrows)
{
    auto& second = object.AddComponent<Listener>();
    // The throwing listener was added first, so the second one is reached only if the exception is
    // caught per receiver.
    listener->onEvent = [](const std::string&) { throw std::runtime_error("broken receiver"); };
    Swing(0);
    headless.Step(2, 0.25);
    EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(second.Names(), (std::vector<std::string>{"Hit"}));
    EXPECT_TRUE(headless.log().Contains("broken receiver"));

    // Receivers on another object hear nothing.
    auto& other = headless.Create("Other").AddComponent<Listener>();
    // The swing goes from 0.5 s to 1.1 s, past EndAttack and 0.1 s into Idle, before Tick.
    headless.Step(2, 0.3);
    EXPECT_EQ(second.Names(), (std::vector<std::string>{"Hit", "EndAttack"}));
    EXPECT_TRUE(other.heard.empty());
    EXPECT_TRUE(headless.log().Contains("event 'EndAttack' on 'Model': broken receiver"));
}

TEST_F(AnimatorTest, ReceiverThatChangesTheStateEndsTheStep)
{
    listener->onEvent = [this](const std::string& name) {
        if (name == "Hit") animator->Play("Die");
    };
    Swing(0);
    headless.Step(1, 0.2);
    // The step would end at 0.5 s. Play is called from the event at 0.4 s, and the remaining 0.1 s
    // is dropped.
    headless.Step(1, 0.3);  // crosses Hit; EndAttack at 1.0 is not reached anyway
    EXPECT_TRUE(animator->IsInState("Die"));
    EXPECT_NEAR(Normalized(), 0.f, 1e-5f) << "the rest of the step is not played into the new state";
    // Plays 1 s of Die's 2 s. The swing that was left must not deliver its EndAttack later.
    headless.Step(10, 0.1);
    EXPECT_EQ(listener->Names(), (std::vector<std::string>{"Hit"}));
    EXPECT_TRUE(animator->IsInState("Die"));
}

TEST_F(AnimatorTest, InactiveAnimatorKeepsWritesAndRestartsInItsDefaultState)
{
    Swing(0);
    headless.Step(1, 0.3);
    object.SetActive(false);
    // An inactive object's animator is taken out of the system, but its parameters can still be
    // written and are kept.
    EXPECT_EQ(headless.world().Subsystem<AnimationSystem>().animatorCount(), 0u);
    animator->SetInteger("State", 1);
    animator->SetTrigger("OnChange");
    headless.Step(10, 0.1);
    EXPECT_TRUE(listener->heard.empty());

    object.SetActive(true);
    // The restart happens on activation, before any frame is stepped; the swing that stood at 0.3
    // s is not resumed.
    EXPECT_TRUE(animator->IsInState("Idle")) << "restarted in the default state";
    EXPECT_EQ(animator->GetInteger("State"), 1);
    headless.Step(1, 0.1);
    EXPECT_TRUE(animator->IsInState("Run")) << "the trigger written while inactive applies";

    // Disabling the component alone stops it too.
    animator->SetEnabled(false);
    headless.Step(10, 0.1);
    // The one Step is from entering Run. Another second of play would reach 1.1 s and cross the
    // loop boundary for a second one.
    EXPECT_EQ(listener->Count("Step"), 1u);
}

TEST_F(AnimatorTest, BadParameterAccessWarnsAndChangesNothing)
{
    animator->SetInteger("Missing", 3);
    EXPECT_EQ(animator->GetInteger("Missing"), 0);
    animator->SetInteger("Attack", 3);  // a trigger
    animator->SetTrigger("State");      // an integer
    EXPECT_EQ(animator->GetInteger("State"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.5f) << "defaults come from the controller";
    animator->SetFloat("Blend", 2.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 2.f);
    // Two for Missing, as reading warns as well as writing, and two for using a parameter as the
    // wrong type. The accesses to State as an integer and to Blend as a float add none.
    EXPECT_EQ(headless.log().Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(headless.log().Contains("'Missing' does not exist"));

    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsInState("Idle"));
    // An unknown state is logged as an error, not a warning, and the current state keeps playing.
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 1u);

    auto& bare = headless.Create("Bare").AddComponent<Animator>();
    bare.SetTrigger("Attack");
    EXPECT_EQ(bare.GetCurrentStateInfo().name, nullptr);
    headless.Step(1, 0.1);  // steps without a controller are harmless
}

TEST_F(AnimatorTest, HashAndNameAddressTheSameParameter)
{
    // The second name is put together at run time, so equal hashes must come from the characters
    // and not from the address of a literal. Case counts.
    EXPECT_EQ(Animator::StringToHash("AttackType"), Animator::StringToHash(std::string("Attack") + "Type"));
    EXPECT_NE(Animator::StringToHash("AttackType"), Animator::StringToHash("Attacktype"));
    animator->SetInteger(Animator::StringToHash("AttackType"), 2);
    EXPECT_EQ(animator->GetInteger("AttackType"), 2);
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("OnChange")));
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Nope")));
}
