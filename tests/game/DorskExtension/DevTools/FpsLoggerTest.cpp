#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/DevTools/FpsLogger.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using DorskExtension::DevTools::FpsLogger;

namespace {

// Frames of 1/64 s and 1/32 s are exact in binary, so each window's edge falls on a known frame.
constexpr double kFast = 1.0 / 64.0;
constexpr double kSlow = 1.0 / 32.0;

class FpsLoggerTest : public ::testing::Test {
protected:
    FpsLoggerTest()
    {
        GameObject& object = headless.Create("Fps");
        label = &object.AddComponent<ui::Text>();
        logger = &object.AddComponent<FpsLogger>();
        logger->fpsText = label;
    }

    tavrin::test::HeadlessWorld headless;
    ui::Text* label = nullptr;
    FpsLogger* logger = nullptr;
};

}  // namespace

TEST_F(FpsLoggerTest, CountsTheFramesOfEachSecondAndColoursByTheThreshold)
{
    // The first frame starts the first second: no reading of a part-second (a wild "FPS: 1").
    headless.Step(1, kFast);
    EXPECT_EQ(label->text(), "");
    // A second is over once game time is past its end: 64 frames of it, plus the one that sees that.
    headless.Step(64, kFast);
    EXPECT_EQ(label->text(), "");
    headless.Step(1, kFast);
    EXPECT_EQ(label->text(), "FPS: 65");
    EXPECT_EQ(label->color(), logger->goodFpsColor);
    EXPECT_EQ(logger->fpsCount, 0);

    headless.Step(33, kSlow);
    EXPECT_EQ(label->text(), "FPS: 33");
    EXPECT_EQ(label->color(), Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(FpsLoggerTest, WindowIsGameTimeAndHiddenReadOutIsEmpty)
{
    headless.Step(66, kFast);
    ASSERT_EQ(label->text(), "FPS: 65");
    Time::SetTimeScale(0.f);
    headless.Step(200, kFast);
    EXPECT_EQ(label->text(), "FPS: 65");
    EXPECT_EQ(logger->fpsCount, 200);

    logger->showFps = false;
    headless.Step();
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(logger->fpsCount, 200);
}
