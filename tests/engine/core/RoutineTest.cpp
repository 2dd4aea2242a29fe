#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;

namespace {

class Host : public Behaviour {
public:
    void Update() override { trace.push_back("Update"); }
    void LateUpdate() override { trace.push_back("LateUpdate"); }
    std::vector<std::string> trace;
};

Routine Mark(std::vector<std::string>& trace, RoutineAwaiter wait, std::string label)
{
    trace.push_back(label + ":begin");
    co_await std::move(wait);
    trace.push_back(label + ":end");
}

class RoutineTest : public ::testing::Test {
protected:
    HeadlessWorld headless;
    Host& host = headless.Create("Host").AddComponent<Host>();
};

// Frames of 1/60 s until the routine sets done, counted in real seconds.
double SecondsUntil(HeadlessWorld& headless, const bool& done)
{
    double start = Time::realtimeSinceStartup();
    EXPECT_TRUE(headless.StepUntil([&] { return done; }, 2000));
    return Time::realtimeSinceStartup() - start;
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine)
{
    host.StartCoroutine(Mark(host.trace, NextFrame(), "r"));
    EXPECT_EQ(host.trace, (std::vector<std::string>{"r:begin"}));
}

TEST_F(RoutineTest, FrameWaitsResumeAtTheirPlaceInTheFrame)
{
    headless.Step();
    host.trace.clear();
    host.StartCoroutine(Mark(host.trace, NextFrame(), "next"));
    host.StartCoroutine(Mark(host.trace, EndOfFrame(), "eof"));
    headless.Step();
    EXPECT_EQ(host.trace, (std::vector<std::string>{"next:begin", "eof:begin", "Update", "next:end",
                                                    "LateUpdate", "eof:end"}));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale)
{
    struct Case {
        float scale;
        double expectedSeconds;  // real seconds for a 1 s wait; < 0 means never
    };
    for (Case c : {Case{1.f, 1.0}, Case{0.2f, 5.0}, Case{0.f, -1.0}}) {
        SCOPED_TRACE(c.scale);
        Time::SetTimeScale(c.scale);
        bool done = false;
        host.StartCoroutine([](bool& flag) -> Routine {
            co_await WaitForSeconds(1.0);
            flag = true;
        }(done));
        if (c.expectedSeconds < 0) {
            headless.StepSeconds(30.0);
            EXPECT_FALSE(done);
            host.StopAllCoroutines();
        } else {
            EXPECT_NEAR(SecondsUntil(headless, done), c.expectedSeconds, 1.5 / 60.0);
        }
    }
    Time::SetTimeScale(1.f);
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale)
{
    for (float scale : {1.f, 0.2f, 0.f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        bool done = false;
        host.StartCoroutine([](bool& flag) -> Routine {
            co_await WaitForSecondsRealtime(1.0);
            flag = true;
        }(done));
        EXPECT_NEAR(SecondsUntil(headless, done), 1.0, 1.5 / 60.0);
    }
    Time::SetTimeScale(1.f);
}

TEST_F(RoutineTest, ZeroWaitStillLastsOneFrame)
{
    bool done = false;
    host.StartCoroutine([](bool& flag) -> Routine {
        co_await WaitForSeconds(0.0);
        flag = true;
    }(done));
    EXPECT_FALSE(done);
    headless.Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameFromTheNextFrame)
{
    int checks = 0;
    bool open = false, done = false;
    host.StartCoroutine([](int& count, bool& gate, bool& flag) -> Routine {
        auto opened = [&] {
            ++count;
            return gate;
        };
        co_await WaitUntil(opened);
        flag = true;
    }(checks, open, done));
    EXPECT_EQ(checks, 0);
    headless.Step(3);
    EXPECT_EQ(checks, 3);
    open = true;
    headless.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(checks, 4);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines)
{
    int ticks = 0;
    auto counter = [](int& count) -> Routine {
        for (;;) {
            ++count;
            co_await NextFrame();
        }
    };
    host.StartCoroutine(counter(ticks));
    headless.Step(2);
    EXPECT_EQ(ticks, 3);
    host.gameObject().SetActive(false);
    headless.Step(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(headless.world().routineCount(), 0u);

    // Starting on an inactive object is refused with an error.
    EXPECT_FALSE(host.StartCoroutine(counter(ticks)));
    EXPECT_TRUE(headless.log().Contains("is inactive"));

    host.gameObject().SetActive(true);
    host.StartCoroutine(counter(ticks));
    Object::Destroy(&host.gameObject());
    headless.Step(3);
    EXPECT_EQ(ticks, 5);  // its first step, and the frame in which it was destroyed
    EXPECT_EQ(headless.world().routineCount(), 0u);
}

TEST_F(RoutineTest, StopAddressedToAnotherBehaviourIsIgnored)
{
    Host& other = headless.Create("Other").AddComponent<Host>();
    bool done = false;
    Coroutine running = host.StartCoroutine([](bool& flag) -> Routine {
        co_await WaitForSeconds(0.5);
        flag = true;
    }(done));
    other.StopCoroutine(running);
    headless.StepSeconds(0.6);
    EXPECT_TRUE(done);

    done = false;
    running = host.StartCoroutine([](bool& flag) -> Routine {
        co_await WaitForSeconds(0.5);
        flag = true;
    }(done));
    host.StopCoroutine(running);
    headless.StepSeconds(0.6);
    EXPECT_FALSE(done);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsHostFinishesItsStepThenStops)
{
    std::vector<std::string> trace;
    host.StartCoroutine([](Host& self, std::vector<std::string>& out) -> Routine {
        out.push_back("before");
        self.gameObject().SetActive(false);
        out.push_back("after");
        co_await NextFrame();
        out.push_back("never");
    }(host, trace));
    headless.Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(headless.world().routineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheOuterStep)
{
    std::vector<std::string> trace;
    auto inner = [](std::vector<std::string>& out) -> Routine {
        out.push_back("inner:begin");
        co_await NextFrame();
        out.push_back("inner:end");
    };
    host.StartCoroutine([](std::vector<std::string>& out, auto makeInner) -> Routine {
        out.push_back("outer:begin");
        co_await makeInner(out);
        out.push_back("outer:end");
    }(trace, inner));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer:begin", "inner:begin"}));
    headless.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"outer:begin", "inner:begin", "inner:end", "outer:end"}));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine)
{
    bool survived = false;
    host.StartCoroutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad data");
    }());
    host.StartCoroutine([](bool& flag) -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        flag = true;
    }(survived));
    headless.Step(2);
    EXPECT_TRUE(survived);
    EXPECT_TRUE(headless.log().Contains("bad data"));
    EXPECT_EQ(headless.world().routineCount(), 0u);
}

TEST_F(RoutineTest, WaitConditionCapturesAreReleasedExactlyOnce)
{
    auto token = std::make_shared<int>(1);
    bool done = false;
    host.StartCoroutine([](std::shared_ptr<int> shared, bool& flag) -> Routine {
        auto changed = [shared] { return *shared == 2; };
        co_await WaitUntil(changed);
        flag = true;
    }(token, done));
    headless.Step();
    EXPECT_FALSE(done);
    *token = 2;
    headless.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, ARoutineStartedInsideAFrameNeverResumesInThatFrame)
{
    // Starts a routine from one hook, once, and notes the frames of its start and its resumption.
    enum class From { Start, Update, Trigger };
    class Starter : public Behaviour {
    public:
        void Start() override
        {
            if (from == From::Start) Begin();
        }
        void Update() override
        {
            if (from == From::Update) Begin();
        }
        void OnTriggerEnter(Collider&) override
        {
            if (from == From::Trigger) Begin();
        }
        void Begin()
        {
            if (startedOn >= 0) return;
            startedOn = Time::frameCount();
            StartCoroutine([](Starter& self) -> Routine {
                co_await self.makeWait();
                self.resumedOn = Time::frameCount();
            }(*this));
        }
        From from = From::Start;
        std::function<RoutineAwaiter()> makeWait;
        int64_t startedOn = -1;
        int64_t resumedOn = -1;
    };
    const std::pair<const char*, std::function<RoutineAwaiter()>> waits[] = {
        {"a frame", [] { return NextFrame(); }},
        {"zero seconds", [] { return WaitForSeconds(0.0); }},
        {"zero real seconds", [] { return WaitForSecondsRealtime(0.0); }},
        {"a condition that holds", [] { return WaitUntilCondition([] { return true; }); }},
    };
    const std::pair<const char*, From> hooks[] = {
        {"Start", From::Start}, {"Update", From::Update}, {"a trigger", From::Trigger}};
    for (const auto& [hookName, from] : hooks) {
        for (const auto& [waitName, makeWait] : waits) {
            SCOPED_TRACE(std::string(waitName) + " from " + hookName);
            GameObject& object = headless.Create("Starter");
            auto& starter = object.AddComponent<Starter>();
            starter.from = from;
            starter.makeWait = makeWait;
            GameObject* zone = nullptr;
            if (from == From::Trigger) {
                object.AddComponent<SphereCollider>().SetIsTrigger(true);
                zone = &headless.Create("Visitor");
                zone->AddComponent<SphereCollider>();
                zone->AddComponent<Rigidbody>().SetIsKinematic(true);
            }
            headless.Step(3);
            ASSERT_GE(starter.startedOn, 0);
            EXPECT_EQ(starter.resumedOn, starter.startedOn + 1);
            Object::Destroy(&object);
            Object::Destroy(zone);
            headless.Step();
        }
    }
}

TEST_F(RoutineTest, AnExceptionInANestedRoutineEndsItsCallersToo)
{
    // The chain is one routine: what awaits the one that threw never continues, however deep.
    std::vector<std::string> trace;
    auto thrower = [](std::vector<std::string>& out, bool waitFirst) -> Routine {
        out.push_back("inner");
        if (waitFirst) co_await NextFrame();
        throw std::runtime_error("inner broke");
    };
    auto middle = [&](std::vector<std::string>& out, bool waitFirst) -> Routine {
        co_await thrower(out, waitFirst);
        out.push_back("middle went on");
    };
    for (bool waitFirst : {false, true}) {
        SCOPED_TRACE(waitFirst ? "thrown on a later frame" : "thrown in the first step");
        trace.clear();
        bool neighbour = false;
        host.StartCoroutine([](std::vector<std::string>& out, auto makeMiddle, bool wait) -> Routine {
            co_await makeMiddle(out, wait);
            out.push_back("outer went on");
        }(trace, middle, waitFirst));
        host.StartCoroutine([](bool& flag) -> Routine {
            co_await NextFrame();
            co_await NextFrame();
            flag = true;
        }(neighbour));
        headless.Step(3);
        EXPECT_EQ(trace, std::vector<std::string>{"inner"});
        EXPECT_TRUE(neighbour) << "another routine of the same host goes on";
        EXPECT_EQ(headless.world().routineCount(), 0u);
        EXPECT_TRUE(headless.log().Contains("inner broke"));
        headless.log().Clear();
    }
}
