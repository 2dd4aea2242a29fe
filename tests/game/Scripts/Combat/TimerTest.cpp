/*
 * Covers the countdown timer that writes the remaining time into a text: first the static
 * formatting, then the count itself on simulated seconds. CountDown shows the first number at
 * once, each later second shows the next, and the finish callback comes one second after "1". The
 * other tests interrupt a running count by pausing, extending, restarting, cancelling or hiding
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Combat/Timer.h"
#include "support/HeadlessWorld.h"

namespace {

TEST(TimerFormatTest, WritesHoursMinutesAndSeconds)
{
    // 3725 is 1 * 3600 + 2 * 60 + 5, hence "01:02:05". The minute format has no hours to carry
    // into, so 3600 gives "60:00". The second format is not padded, and negative times are shown
    // as zero.
    const struct {
        int seconds;
        TimerType type;
        const char* expected;
    } cases[] = {
        {3725, TimerType::hour, "01:02:05"},  {35999, TimerType::hour, "09:59:59"},
        {36000, TimerType::hour, "10:00:00"}, {0, TimerType::hour, "00:00:00"},
        {65, TimerType::minute, "01:05"},     {599, TimerType::minute, "09:59"},
        {600, TimerType::minute, "10:00"},    {3600, TimerType::minute, "60:00"},
        {5, TimerType::second, "5"},          {12, TimerType::second, "12"},
        {-3, TimerType::minute, "00:00"},     {-3, TimerType::second, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Timer::GetCountDownFormat(c.seconds, c.type), c.expected);
    }
    EXPECT_EQ(Timer::GetSecondFormat(5), "05");
    EXPECT_EQ(Timer::GetSecondFormat(10), "10");
}

class TimerTest : public ::testing::Test {
protected:
    TimerTest()
    {
        auto& object = headless.Create("Timer");
        text = &object.AddComponent<engine::ui::Text>();
        timer = &object.AddComponent<Timer>();
        timer->SetType(TimerType::second);
    }

    // The text after each of `seconds` whole seconds, and whether the finish had come by then.
    std::vector<std::string> Watch(int seconds)
    {
        std::vector<std::string> shown;
        // The mark is added as soon as the finished counter is not zero and stays from then on.
        // The counter is not reset between counts, so the mark only tells something about the
        // first finish of a test.
        for (int i = 0; i < seconds; ++i) {
            headless.StepSeconds(1.0);
            shown.push_back(text->text() + (finished ? "!" : ""));
        }
        return shown;
    }

    tavrin::test::HeadlessWorld headless;
    engine::ui::Text* text = nullptr;
    Timer* timer = nullptr;
    int finished = 0;
};

TEST_F(TimerTest, CountsDownToOneAndFinishesASecondLater)
{
    timer->CountDown(3, [this] { ++finished; });
    EXPECT_EQ(text->text(), "3") << "the first step runs inside CountDown";
    EXPECT_TRUE(timer->IsCounting());
    // The number stays "1" when the count ends: the finish replaces the step that would have
    // written a zero.
    EXPECT_EQ(Watch(4), (std::vector<std::string>{"2", "1", "1!", "1!"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(timer->CurrentSecond(), 0);

    // From zero the finish comes at once and the text keeps what it showed.
    timer->CountDown(0, [this] { ++finished; });
    // No frame has run since the call, so the finish came from inside CountDown itself.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(text->text(), "1");
}

TEST_F(TimerTest, PausesAddsAndRestarts)
{
    timer->CountDown(3, [this] { ++finished; });
    // The remaining seconds drop as soon as a number is shown, so the addition works on 2 and not
    // on the 3 still visible.
    timer->AddSecond(2);  // 3 was shown, 2 + 2 left
    headless.StepSeconds(1.0);
    EXPECT_EQ(text->text(), "4");
    timer->StopCountDown(false);
    EXPECT_EQ(Watch(3), (std::vector<std::string>{"4", "4", "4"})) << "paused after the current second";
    timer->ContinueCountDown();
    headless.StepSeconds(0.5);
    EXPECT_EQ(text->text(), "3") << "goes on in the next frame";
    // "3" appeared right after the count went on, so "2", "1" and the finish fall due 1, 2 and 3 s
    // later. The checks at 1.5, 2.5 and 3.5 s each see one of them.
    EXPECT_EQ(Watch(3), (std::vector<std::string>{"2", "1", "1!"}));

    // A restart drops the earlier count and its finish.
    int dropped = 0;
    timer->CountDown(2, [&dropped] { ++dropped; });
    timer->CountDown(4, [this] { ++finished; });
    // Five seconds cover the finish of both counts, due after 2 s and 4 s, so the dropped one had
    // time to show itself.
    Watch(5);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(finished, 2);
}

TEST_F(TimerTest, ACompleteStopLeavesTheCountRunningAndACancelEndsIt)
{
    timer->CountDown(3, [this] { ++finished; });
    // Despite its argument, this call does not end the count: the finish still comes after 3 s.
    // CancelCountDown is the call that ends it.
    timer->StopCountDown(true);
    timer->gameObject().SetActive(false);  // the screen closes: the host still runs the count
    headless.StepSeconds(3.5);
    EXPECT_EQ(finished, 1);

    timer->gameObject().SetActive(true);
    timer->CountDown(3, [this] { ++finished; });
    headless.StepSeconds(1.0);
    timer->CancelCountDown();
    EXPECT_FALSE(timer->IsCounting());
    headless.StepSeconds(5.0);
    // The cancelled count was due 3 s after its start and 6 s have passed, so its finish was
    // dropped. The text keeps the last number shown.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(text->text(), "2");
}

}  // namespace
