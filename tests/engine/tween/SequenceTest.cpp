/*
 * Tests how a Sequence places tweens, pauses and callbacks on one timeline and plays them. The
 * tests build a sequence, compare its duration, step the headless world by a number of frames, and
 * then look at the box's position or at the events noted with their game time. They also cover
 * loops, killing, running while the game is paused, a target destroyed midway, and steps that a
 * sequence refuses.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;

namespace {

// Frames in one second of game time. Steps are written as fractions of it in whole numbers:
// kSecond * 2 / 5 is 24 frames, or 0.4 s.
constexpr int kSecond = 60;

class SequenceTest : public ::testing::Test {
protected:
    // Linear replaces the default ease, so half the time means half the way and the expected
    // positions can be worked out in the head.
    Tween MoveX(float to, float seconds) { return DOMoveX(box, to, seconds).SetEase(Ease::Linear); }
    Tween MoveY(float to, float seconds) { return DOMoveY(box, to, seconds).SetEase(Ease::Linear); }
    // Records when each named event happens, in seconds of game time.
    std::function<void()> Mark(std::string name)
    {
        // The time is read when the event fires, not when the mark is made, and is rounded to
        // hundredths so that sums of frame times compare as text.
        return [this, name] {
            char at[32];
            std::snprintf(at, sizeof at, "@%.2f", Time::time());
            events.push_back(name + at);
        };
    }

    HeadlessWorld headless;
    // Created through headless, so it has to be declared after it.
    Transform& box = headless.Create("Box").transform();
    std::vector<std::string> events;
};

}  // namespace

TEST_F(SequenceTest, AnInsertedTweenStartsAtItsTimeFromTheValueThen)
{
    // The inserted tween runs from 0.5 to 1.5 s, past the end of the appended one, and so sets the
    // duration.
    Sequence seq = DOTween::Sequence().Append(MoveX(1.f, 1.f)).Insert(0.5f, MoveY(1.f, 1.f));
    EXPECT_EQ(seq.Duration(), 1.5f);
    headless.Step(kSecond * 2 / 5);  // 0.4 s
    // Moves y after the sequence was built but before the inserted tween starts. Had the start
    // value been taken at build time, y would run from 0 instead of 3.
    box.SetPosition({box.position().x, 3.f, 0.f});
    headless.Step(kSecond / 10);  // 0.5 s: y starts from 3
    EXPECT_NEAR(box.position().y, 3.f, 1e-3f);
    headless.Step(kSecond / 2);  // 1.0 s
    EXPECT_NEAR(box.position().x, 1.f, 1e-3f);
    // Halfway from 3 to 1.
    EXPECT_NEAR(box.position().y, 2.f, 1e-2f);
    // One frame more than the time left, so that rounding in the summed frame times cannot leave
    // the sequence just short of its end.
    headless.Step(kSecond / 2 + 1);
    EXPECT_EQ(box.position().y, 1.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, StepsAndCallbacksFireAtTheirPlaceOnTheTimeline)
{
    // Join starts y together with x at 0, and the end stays at 1.0. The interval moves it to 1.5,
    // where the callback sits without taking time. The scale waits 0.25 s and runs 0.5 s, which
    // gives 2.25. The inserted callback does not move the end.
    Sequence seq = DOTween::Sequence()
                       .Append(MoveX(1.f, 1.f).OnComplete(Mark("x")))
                       .Join(MoveY(1.f, 0.5f).OnComplete(Mark("y")))
                       .AppendInterval(0.5f)
                       .AppendCallback(Mark("callback"))
                       .InsertCallback(0.25f, Mark("inserted"))
                       .Append(DOScale(box, 2.f, 0.5f).SetDelay(0.25f).OnComplete(Mark("scale")))
                       .OnComplete(Mark("sequence"));
    EXPECT_EQ(seq.Duration(), 2.25f);
    headless.Step(kSecond * 3);
    EXPECT_EQ(events, (std::vector<std::string>{"inserted@0.25", "y@0.50", "x@1.00", "callback@1.50",
                                                "scale@2.25", "sequence@2.25"}));
}

TEST_F(SequenceTest, EndlessLoopRestartsFromItsFirstStep)
{
    int firstSteps = 0;
    // One loop lasts 2 s: x runs in the first second and y in the second.
    Sequence seq = DOTween::Sequence()
                       .Append(MoveX(10.f, 1.f).OnComplete([&] { ++firstSteps; }))
                       .Insert(1.f, MoveY(5.f, 1.f))
                       .SetLoops(-1);
    headless.Step(kSecond * 3 / 2);  // second step halfway
    EXPECT_NEAR(box.position().x, 10.f, 1e-3f);
    EXPECT_NEAR(box.position().y, 2.5f, 1e-2f);
    headless.Step(kSecond * 3 / 4);  // 2.25 s: the next loop's first step, both values from their starts
    // A quarter of a second into the second loop: 0.25 * 10 = 2.5. y is back at its start value,
    // although its own step has not begun again.
    EXPECT_NEAR(box.position().x, 2.5f, 1e-2f);
    EXPECT_EQ(box.position().y, 0.f);
    headless.Step(kSecond * 2);  // 4.25 s
    EXPECT_NEAR(box.position().x, 2.5f, 1e-2f);
    // The first step completed at 1 s and at 3 s. The third loop, begun at 4 s, is still in it.
    EXPECT_EQ(firstSteps, 2);
    EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards)
{
    Sequence seq = DOTween::Sequence()
                       .Append(MoveX(1.f, 0.5f))
                       .Append(MoveY(1.f, 0.5f))
                       .AppendCallback(Mark("end"))
                       .SetLoops(2, LoopType::Yoyo);
    headless.Step(kSecond * 5 / 4);  // 1.25 s: back through the second step
    // One pass takes 1 s, so 1.25 s is the place 0.75 s on the way back: y is half undone and x
    // not yet touched.
    EXPECT_NEAR(box.position().x, 1.f, 1e-3f);
    EXPECT_NEAR(box.position().y, 0.5f, 1e-2f);
    headless.Step(kSecond);
    EXPECT_EQ(box.position(), Vector3Zero);
    EXPECT_EQ(events.size(), 1u);  // callbacks fire forwards only
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweens)
{
    struct Case {
        bool complete;
        Vector3 end;
        int completions;
    };
    // Both cases kill the sequence at 0.5 s, halfway through x. Without completing, the box stays
    // where it is and nothing is noted. With it, both tweens jump to their ends, y included though
    // it never started, and one mark is noted.
    for (Case c : {Case{false, {0.5f, 0.f, 0.f}, 0}, Case{true, {1.f, 1.f, 0.f}, 1}}) {
        SCOPED_TRACE(c.complete);
        box.SetPosition(Vector3Zero);
        events.clear();
        Tween x = MoveX(1.f, 1.f);
        DOTween::Sequence()
            .Append(x)
            .Append(MoveY(1.f, 1.f).OnComplete(Mark("y")))
            .SetId("sweep")
            .OnComplete(Mark("sequence"));
        headless.Step(kSecond / 2);
        // The result counts the sequence alone, not the tweens inside it.
        EXPECT_EQ(DOTween::Kill("sweep", c.complete), 1);
        EXPECT_FALSE(x.IsActive());
        EXPECT_NEAR(box.position().x, c.end.x, 1e-3f);
        EXPECT_EQ(box.position().y, c.end.y);
        EXPECT_EQ(events.size(), size_t(c.completions));
        // Further frames must change nothing: a tween left alive would add its mark here.
        headless.Step(kSecond * 2);
        EXPECT_EQ(events.size(), size_t(c.completions));
    }
}

TEST_F(SequenceTest, AUnscaledSequenceRunsWhilePaused)
{
    Time::SetTimeScale(0.f);
    bool done = false;
    // With a time scale of 0 no game time passes, so only SetUpdate(true), which switches to
    // unscaled time, lets the sequence finish.
    DOTween::Sequence().Append(MoveX(1.f, 0.5f)).AppendCallback([&] { done = true; }).SetUpdate(true);
    headless.Step(kSecond);
    EXPECT_TRUE(done);
    EXPECT_EQ(box.position().x, 1.f);
}

TEST_F(SequenceTest, ADestroyedChildTargetStopsQuietlyWhileTheRestPlays)
{
    Transform& hat = headless.Create("Hat").transform();
    Tween hatMove = DOMoveX(hat, 1.f, 1.f);
    Sequence seq = DOTween::Sequence().Append(hatMove).Join(MoveX(2.f, 1.f)).OnComplete(Mark("done"));
    headless.Step(10);
    // Destroyed after 10 of 60 frames, while its tween is still running.
    Object::Destroy(&hat.gameObject());
    headless.Step(kSecond);
    EXPECT_EQ(box.position().x, 2.f);
    // The sequence still completes, and does so once: losing one target neither ends it early nor
    // holds it back.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(hatMove.IsActive());
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 0u);
}

TEST_F(SequenceTest, RefusesStepsThatCannotJoinIt)
{
    Sequence seq = DOTween::Sequence().Append(MoveX(1.f, 1.f));
    Tween running = MoveY(1.f, 1.f);
    // One frame starts both the sequence and the loose tween. From then on neither can be changed
    // or placed in a sequence.
    headless.Step();
    seq.Append(DOVirtual::Float(0.f, 1.f, 1.f, [](float) {}));  // the sequence has started
    DOTween::Sequence().Append(running);                        // the tween has started
    DOTween::Sequence().Append(seq);                            // so has this sequence
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 3u);
    // A refused step costs an error line and nothing else: the duration stays at 1 s, and the
    // loose tween plays on by itself.
    EXPECT_EQ(seq.Duration(), 1.f);
    EXPECT_TRUE(running.IsPlaying());

    // A new sequence nests, and a tween cannot sit in two sequences.
    Sequence inner = DOTween::Sequence().Append(DOScale(box, 2.f, 0.5f));
    Tween shared = DOMoveZ(box, 1.f, 0.5f);
    // The inner sequence is now 0.5 + 0.5 = 1 s long and owns this tween.
    inner.Append(shared);
    Sequence outer = DOTween::Sequence().AppendInterval(0.5f).Append(inner);
    outer.Append(shared);
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 4u);
    // 0.5 s of interval and 1 s of inner sequence. Had the shared tween been accepted a second
    // time, this would be 2 s.
    EXPECT_EQ(outer.Duration(), 1.5f);
    headless.Step(kSecond * 2);
    EXPECT_EQ(box.localScale(), Vector3(2.f));
    EXPECT_EQ(box.position().z, 1.f);
}
