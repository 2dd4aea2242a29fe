/*
 * Follows tweens from creation to death on a simulated clock: easing, delays, loops, pauses, kills
 * by handle, id or target, callbacks that throw or change the running set, and handles that
 * outlive their tween. A typical test starts a tween on the box, steps the headless world by a
 * counted number of frames and compares position, callback counts and handle state. As 60 frames
 * make a second, expected values can be worked out by hand: a linear move of 10 units in 1 s
 * stands at 2.5 after 15 frames. The last test sets tween time against coroutine waits.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;

namespace {

constexpr int kSecond = 60;  // frames of HeadlessWorld::kFrame

class TweenTest : public ::testing::Test {
protected:
    float X() const { return box.position().x; }

    // Declared before box, whose initialiser creates its object in this world.
    HeadlessWorld headless;
    Transform& box = headless.Create("Box").transform();
};

}  // namespace

TEST_F(TweenTest, MovesOnTheDefaultEaseAndLandsOnTheEnd)
{
    // Without SetEase the default curve applies: 1 - (1 - 0.5)² = 0.75 of the way at half time, so
    // 7.5, where a linear move would be at 5.
    Tween tween = DOMoveX(box, 10.f, 1.f);
    headless.Step(kSecond / 2);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);  // OutQuad at half time
    EXPECT_TRUE(tween.IsPlaying());
    headless.Step(kSecond / 2 + 1);
    EXPECT_EQ(X(), 10.f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillSkipsOnCompleteAndKillWithCompleteJumpsToTheEndOnce)
{
    struct Case {
        const char* name;
        // An empty id means the case finds its tween by handle or target instead.
        TweenId id;
        // Decides both expectations: true means x = 10 and one OnComplete, false means x stays at
        // the 2.5 reached after 15 frames and OnComplete does not run.
        bool complete;
        std::function<void(const Tween&)> kill;
    };
    const Case cases[] = {
        {"handle", {}, false, [](const Tween& t) { t.Kill(); }},
        {"handle, complete", {}, true, [](const Tween& t) { t.Kill(true); }},
        {"string id", "slide", false, [](const Tween&) { EXPECT_EQ(Tween::Kill("slide"), 1); }},
        {"string id, complete", "slide", true,
         [](const Tween&) { EXPECT_EQ(Tween::Kill("slide", true), 1); }},
        {"number id, complete", int64_t{42}, true, [](const Tween&) { EXPECT_EQ(Tween::Kill(42, true), 1); }},
        {"target", {}, false, [this](const Tween&) { EXPECT_EQ(Tween::KillTarget(box), 1); }},
        {"Complete()", {}, true, [](const Tween& t) { t.Complete(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetPosition(Vector3Zero);
        // The callback refers to this loop variable, which works because the tween is dead before
        // the iteration ends.
        int completions = 0;
        Tween tween =
            DOMoveX(box, 10.f, 1.f).SetEase(Ease::Linear).SetId(c.id).OnComplete([&] { ++completions; });
        headless.Step(kSecond / 4);
        c.kill(tween);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_NEAR(X(), c.complete ? 10.f : 2.5f, 1e-3f);
        float x = X();
        tween.Kill(true);  // a dead handle: nothing happens
        headless.Step(kSecond);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_EQ(X(), x);
    }
}

TEST_F(TweenTest, UnscaledTweensMoveAtTimeScaleZeroAndScaledOnesDoNot)
{
    Transform& other = headless.Create("Other").transform();
    Time::SetTimeScale(0.f);
    // SetUpdate(true) puts this tween on unscaled time, so the zero time scale does not hold it.
    Tween unscaled = DOMoveX(box, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Tween scaled = DOMoveX(other, 1.f, 1.f).SetEase(Ease::Linear);
    headless.Step(kSecond / 2);
    EXPECT_NEAR(X(), 0.5f, 1e-3f);
    EXPECT_EQ(other.position().x, 0.f);
    // By now 1.5 s of unscaled time have passed, which ends the first tween, while the scaled one
    // is still waiting at its start and counts as playing.
    headless.Step(kSecond);
    EXPECT_EQ(X(), 1.f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_TRUE(scaled.IsPlaying());
    Time::SetTimeScale(0.5f);
    // 60 frames at half speed are 0.5 s of game time, so the linear move that stood still is now
    // half way.
    headless.Step(kSecond);
    EXPECT_NEAR(other.position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, DelayedCallOnRealTimeIsNotStretchedBySlowMotion)
{
    struct Case {
        bool ignoreTimeScale;
        double expectedSeconds;
    };
    // At time scale 0.2 a delay of 2 s in game time lasts 2 / 0.2 = 10 s of real time, or 600
    // frames, within the limit of 1000. The tolerance is two frames.
    for (Case c : {Case{true, 2.0}, Case{false, 10.0}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        Time::SetTimeScale(0.2f);
        bool called = false;
        double start = Time::realtimeSinceStartup();
        DOVirtual::DelayedCall(
            2.f, [&] { called = true; }, c.ignoreTimeScale);
        ASSERT_TRUE(headless.StepUntil([&] { return called; }, 1000));
        EXPECT_NEAR(Time::realtimeSinceStartup() - start, c.expectedSeconds, 2.0 / kSecond);
    }
}

TEST_F(TweenTest, DelayedCallKilledBeforeItsTimeNeverRuns)
{
    int calls = 0;
    // The call adds 1 and OnComplete adds 10, so a wrong total shows which of the two ran.
    Tween call = DOVirtual::DelayedCall(0.5f, [&] { ++calls; }).OnComplete([&] { calls += 10; });
    headless.Step(10);
    call.Kill();
    headless.Step(kSecond);
    EXPECT_EQ(calls, 0);
    DOVirtual::DelayedCall(5.f, [&] { ++calls; }).Kill(true);  // runs the call now, then OnComplete
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays)
{
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // Yoyo ends at the start after an even number of loops and at 4 after an odd one. Incremental
    // begins each loop where the last one ended, so three loops give 3 × 4 = 12.
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.f},    {3, LoopType::Yoyo, 4.f},         {4, LoopType::Yoyo, 0.f},
        {3, LoopType::Restart, 4.f}, {3, LoopType::Incremental, 12.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + " loops, type " + std::to_string(static_cast<int>(c.type)));
        box.SetPosition(Vector3Zero);
        int completions = 0;
        Tween tween = DOMoveX(box, 4.f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        // Multiplied before dividing: 60 * 3 / 4 is 45 frames, whereas 3 / 4 on its own would be 0
        // in integers.
        headless.Step(kSecond * 3 / 4);  // 1.5 loops
        // Half way through the second loop, Restart is at 2 again, Yoyo is at 2 on its way back,
        // and Incremental is at 4 + 2 = 6.
        float midway = c.type == LoopType::Restart ? 2.f : (c.type == LoopType::Yoyo ? 2.f : 6.f);
        EXPECT_NEAR(X(), midway, 1e-3f);
        // Twice the length of all loops together, so the tween has ended whatever the case.
        // OnComplete counts once for the whole tween, not once per loop.
        headless.Step(kSecond * c.loops);
        EXPECT_EQ(X(), c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds)
{
    Tween tween = DOMoveX(box, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    headless.Step(kSecond / 4);
    box.SetPosition({4.f, 0.f, 0.f});  // moved by someone else while the tween waits
    headless.Step(kSecond / 4);
    EXPECT_NEAR(X(), 4.f, 1e-3f);
    // Half of the way from 4 to 10 is 7; a start value read at creation would give 5. One frame
    // moves 0.1, so the tolerance also catches a delay that is a frame off.
    headless.Step(kSecond / 2);
    EXPECT_NEAR(X(), 7.f, 1e-2f);
    EXPECT_TRUE(tween.IsPlaying());
}

TEST_F(TweenTest, RelativeAndFromTweens)
{
    box.SetPosition({2.f, 0.f, 0.f});
    // Relative makes 5 an offset from the start: 2 + 5 = 7.
    DOMoveX(box, 5.f, 0.5f).SetRelative();
    headless.Step(kSecond);
    EXPECT_EQ(X(), 7.f);

    DOMoveX(box, 0.f, 0.5f).From();  // jumps to 0 now, then returns to 7
    EXPECT_EQ(X(), 0.f);
    headless.Step(kSecond);
    EXPECT_EQ(X(), 7.f);

    // The argument true makes the start value relative too: the box jumps to 7 - 3 = 4 at once,
    // before any step, and returns to 7.
    DOMoveX(box, -3.f, 0.5f).From(true);
    EXPECT_EQ(X(), 4.f);
    headless.Step(kSecond);
    EXPECT_EQ(X(), 7.f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes)
{
    Tween tween = DOMoveX(box, 1.f, 1.f).SetEase(Ease::Linear);
    headless.Step(kSecond / 4);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    // The paused second must not count: after it the move is still at 15 frames, and 15 more bring
    // it to 0.5.
    headless.Step(kSecond);
    EXPECT_NEAR(X(), 0.25f, 1e-3f);
    tween.Play();
    headless.Step(kSecond / 4);
    EXPECT_NEAR(X(), 0.5f, 1e-3f);
}

TEST_F(TweenTest, WithoutAutoKillACompleteTweenStaysAndCanRestart)
{
    int completions = 0;
    // With auto kill off, a finished tween stays active but no longer plays, which is what lets
    // Restart work on it.
    Tween tween = DOMoveX(box, 1.f, 0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
    headless.Step(kSecond);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    // Writes the start value at once, without waiting for a frame, and arms OnComplete for another
    // run.
    tween.Restart();
    EXPECT_EQ(X(), 0.f);
    headless.Step(kSecond);
    EXPECT_EQ(X(), 1.f);
    EXPECT_EQ(completions, 2);
    tween.Kill(true);  // already complete: no second run of OnComplete
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, OldHandlesStayDeadWhenTheirRecordIsReused)
{
    TweenManager& manager = headless.world().Subsystem<TweenManager>();
    // A duration of zero ends on the next step, which frees the record for reuse.
    Tween first = DOMoveX(box, 1.f, 0.f);
    headless.Step();
    EXPECT_FALSE(first.IsActive());
    size_t pool = manager.poolSize();
    Tween second = DOMoveX(box, 2.f, 1.f).SetId("second");
    EXPECT_EQ(manager.poolSize(), pool);  // a pooled record, possibly the first one's
    EXPECT_FALSE(first.IsActive());
    first.Kill();
    // If the dead handle still reached the record, this would rename the second tween, and the
    // lookups by id below would show it.
    first.SetId("hijack");
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(DOTween::IsTweening("second"));
    EXPECT_FALSE(DOTween::IsTweening("hijack"));
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, KillByIdAndTargetTouchOnlyTheirTweens)
{
    Transform& other = headless.Create("Other").transform();
    // The number 7 and the string "7" are different ids. KillTarget takes both tweens of the box,
    // this one included, so Kill(7) afterwards finds only the scale of the other object.
    DOMoveX(box, 1.f, 1.f).SetId(7);
    DOScale(box, 2.f, 1.f);
    DOMoveX(other, 1.f, 1.f).SetId("7");
    Tween otherScale = DOScale(other, 2.f, 1.f).SetId(7);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 4);
    EXPECT_EQ(Tween::KillTarget(box), 2);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 2);
    EXPECT_EQ(Tween::Kill(7), 1);  // the number, not the string "7"
    EXPECT_FALSE(otherScale.IsActive());
    EXPECT_EQ(Tween::Kill("7"), 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly)
{
    int updates = 0;
    int completions = 0;
    Tween tween = DOMoveX(box, 1.f, 1.f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    Tween rotate = DORotate(box, {0.f, 900.f, 0.f}, 1.f, RotateMode::WorldAxisAdd);
    headless.Step(10);
    Object::Destroy(&box.gameObject());
    headless.Step();  // destruction happens at the end of this frame
    // Taken after the frame that destroys the object, because updates up to then are allowed; from
    // here on the count must stand still.
    int seen = updates;
    headless.Step(kSecond * 2);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(rotate.IsActive());
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 0u);
    EXPECT_EQ(headless.log().Count(LogLevel::Warning), 0u);
}

TEST_F(TweenTest, ExceptionInOnCompleteIsLoggedAndOtherTweensContinue)
{
    Transform& other = headless.Create("Other").transform();
    // Throws at 0.25 s, before the delayed call at 0.3 s and the other move's end at 0.5 s, so
    // both have to survive it.
    Tween failing = DOMoveX(box, 1.f, 0.25f).OnComplete([] { throw std::runtime_error("broken screen"); });
    DOMoveX(other, 1.f, 0.5f).SetEase(Ease::Linear);
    bool later = false;
    DOVirtual::DelayedCall(0.3f, [&] { later = true; });
    headless.Step(kSecond);
    EXPECT_EQ(X(), 1.f);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(other.position().x, 1.f);
    EXPECT_TRUE(later);
    // An assertion that stops the test, since the next line reads the first entry.
    ASSERT_EQ(headless.log().errors().size(), 1u);
    EXPECT_NE(headless.log().errors()[0].find("OnComplete: broken screen"), std::string::npos);
}

TEST_F(TweenTest, ExceptionInASetterEndsOnlyThatTween)
{
    int sets = 0;
    // The setter throws on its first call and must not be called again, so sets stays at 1 over
    // the whole second.
    Tween failing = Tween::To<float>([] { return 0.f; },
                                     [&](float) {
                                         ++sets;
                                         throw std::runtime_error("bad setter");
                                     },
                                     1.f, 1.f);
    DOMoveX(box, 1.f, 0.5f);
    headless.Step(kSecond);
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(X(), 1.f);
    EXPECT_EQ(headless.log().errors().size(), 1u);
}

// Depends on tweens being updated in the order they were made: first has already moved when the
// killer's callback runs, last has not.
TEST_F(TweenTest, CallbacksMayKillAndCreateTweensMidUpdate)
{
    Transform& before = headless.Create("Before").transform();
    Transform& after = headless.Create("After").transform();
    Tween first = DOMoveX(before, 1.f, 1.f).SetEase(Ease::Linear);
    // Declared out here because the callback assigns it and the checks after the update still need
    // the handle.
    Tween made;
    Tween killer = DOMoveX(box, 1.f, 1.f).SetEase(Ease::Linear);
    Tween last = DOMoveX(after, 1.f, 1.f).SetEase(Ease::Linear);
    killer.OnUpdate([&] {
        // The limit lies between the fifth frame, 5 / 60 = 0.083, and the sixth, 0.1, so rounding
        // cannot shift the frame in which the callback acts.
        if (box.position().x < 0.09f) return;
        first.Kill();
        last.Kill();
        // The lambda goes on after this and still uses its captures, so killing the tween must not
        // destroy the callback while it runs.
        killer.Kill();  // its own handle, from inside its own callback
        made = DOMoveY(box, 1.f, 1.f).SetEase(Ease::Linear);
        for (int i = 0; i < 300; ++i) DOVirtual::DelayedCall(1.f, [] {});  // grows the pool mid-update
    });
    headless.Step(6);  // x reaches 0.1 on the sixth frame
    float firstX = before.position().x;
    float lastX = after.position().x;
    EXPECT_NEAR(firstX, 0.1f, 1e-3f);
    EXPECT_NEAR(lastX, 5.f / 60.f, 1e-3f);  // killed before its turn in that update
    EXPECT_EQ(box.position().y, 0.f);       // made inside the update: starts on the next frame
    headless.Step();
    EXPECT_NEAR(box.position().y, 1.f / 60.f, 1e-4f);
    EXPECT_EQ(before.position().x, firstX);
    EXPECT_EQ(after.position().x, lastX);
    EXPECT_FALSE(killer.IsActive());
    EXPECT_TRUE(made.IsPlaying());
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 0u);
}

TEST_F(TweenTest, KillAllFromACallbackStopsEverythingAfterIt)
{
    int calls = 0;
    // All five are due in the same update. The first one's callback kills the rest before their
    // turn, hence a single call.
    for (int i = 0; i < 5; ++i) {
        DOVirtual::Float(0.f, 1.f, 1.f, [&](float) {
            ++calls;
            DOTween::KillAll();
        });
    }
    headless.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, VirtualFloatReportsEveryStepAndEndsOnTheExactValue)
{
    std::vector<float> seen;
    DOVirtual::Float(5.f, 0.f, 5.f, [&](float value) { seen.push_back(value); }).SetEase(Ease::Linear);
    // 300 frames for the 5 s and one to spare. The start value 5 is not reported: the first value
    // seen is the one after a frame, 5 - 1/60.
    headless.Step(kSecond * 5 + 1);
    ASSERT_GE(seen.size(), 300u);
    EXPECT_NEAR(seen.front(), 5.f - 1.f / 60.f, 1e-4f);
    EXPECT_EQ(seen.back(), 0.f);
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_LE(seen[i], seen[i - 1]);
}

TEST_F(TweenTest, CompletingAnEndlessLoopLandsOnTheLoopEnd)
{
    int completions = 0;
    Tween tween = DOMoveX(box, 3.f, 1.f).SetLoops(-1).OnComplete([&] { ++completions; });
    // 150 frames are 2.5 s, so two loops are done and the third is half way. An endless tween
    // reports its duration as -1.
    headless.Step(kSecond * 5 / 2);
    EXPECT_EQ(tween.CompletedLoops(), 2);
    EXPECT_EQ(tween.Duration(), -1.f);
    tween.Complete();
    EXPECT_EQ(X(), 3.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, AWaitOfATweensDurationEndsWithTheTweenAtItsEnd)
{
    // Starts a tween, waits its duration, then notes how far the tween got, from one phase of the frame.
    enum class Phase { Start, Update, Routine, LateUpdate, EndOfFrame };
    class Starter : public Behaviour {
    public:
        void Start() override { Begin(Phase::Start); }
        void Update() override { Begin(Phase::Update); }
        void LateUpdate() override { Begin(Phase::LateUpdate); }
        void Begin(Phase now)
        {
            // Several hooks call this in every frame; begun lets only the first matching one start
            // the routine.
            if (done || begun) return;
            if (phase == now) {
                begun = true;
                StartCoroutine(TweenThenWait(false));
            } else if ((phase == Phase::Routine || phase == Phase::EndOfFrame) && now == Phase::Update) {
                begun = true;
                StartCoroutine(TweenThenWait(true));
            }
        }
        Routine TweenThenWait(bool deferred)
        {
            if (deferred) co_await (phase == Phase::Routine ? NextFrame() : EndOfFrame());
            Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.f, duration)
                .SetEase(Ease::Linear);
            // Waits exactly as long as the tween lasts. If the tween lagged by a frame, the value
            // read next would be short of 1, for example 2/3 with three frames.
            co_await WaitForSeconds(duration);
            reached = value;
            done = true;
        }
        Phase phase = Phase::Start;
        float duration = 0.f;
        float value = 0.f;
        // A value the tween cannot produce, so a routine that did not finish is recognisable.
        float reached = -1.f;
        bool begun = false;
        bool done = false;
    };
    struct Case {
        const char* name;
        Phase phase;
        float duration;
        double frame;
    };
    // 0.05 s is three frames at 60 fps and 0.1 s is three at 30 fps, so the end falls on a frame.
    // 0.07 s is 4.2 frames and ends between two.
    const Case cases[] = {
        {"from Start", Phase::Start, 0.05f, 1.0 / 60.0},
        {"from Update", Phase::Update, 0.05f, 1.0 / 60.0},
        {"from a routine after a frame", Phase::Routine, 0.05f, 1.0 / 60.0},
        {"from LateUpdate", Phase::LateUpdate, 0.05f, 1.0 / 60.0},
        {"from a routine after the end of the frame", Phase::EndOfFrame, 0.05f, 1.0 / 60.0},
        {"at the end of the frame, at 30 fps", Phase::EndOfFrame, 0.1f, 1.0 / 30.0},
        {"at the end of the frame, uneven length", Phase::EndOfFrame, 0.07f, 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& host = headless.Create("Starter");
        auto& starter = host.AddComponent<Starter>();
        // Phase and duration must be set before the first step, when the hooks begin to read them.
        starter.phase = c.phase;
        starter.duration = c.duration;
        // The limit of 60 frames turns a routine that never ends into a failure instead of a hang.
        for (int frame = 0; frame < 60 && !starter.done; ++frame) headless.Step(1, c.frame);
        ASSERT_TRUE(starter.done);
        EXPECT_FLOAT_EQ(starter.reached, 1.f);
        Object::Destroy(&host);
        headless.Step();
    }
}
