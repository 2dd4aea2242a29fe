#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "support/HeadlessWorld.h"

using namespace engine;

TEST(InputTest, KeyEdgesLastOneFrameEvenForATapInsideAFrame)
{
    tavrin::test::HeadlessWorld headless;
    Input::PressKey(KeyCode::Q);
    Input::ReleaseKey(KeyCode::Q);
    headless.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
    headless.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));

    Input::PressKey(KeyCode::E);
    headless.Step(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
}

TEST(InputTest, AxesCombineKeysAndTheStick)
{
    tavrin::test::HeadlessWorld headless;
    Input::PressKey(KeyCode::D);
    Input::PressKey(KeyCode::W);
    Input::PressKey(KeyCode::S);
    headless.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);  // opposite keys cancel
    Input::ReleaseKey(KeyCode::D);
    Input::SetStick({-0.5f, 2.f});
    headless.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Unknown"), 0.f);
}

TEST(InputTest, TouchesGoThroughBeganMovedEnded)
{
    tavrin::test::HeadlessWorld headless;
    Input::TouchDown(3, {100.f, 100.f});
    headless.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::TouchMove(3, {110.f, 100.f});
    headless.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10.f, 0.f));
    headless.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::TouchUp(3, {110.f, 100.f});
    headless.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    headless.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // A tap inside one frame still shows as Began, then Ended.
    Input::TouchDown(4, {5.f, 5.f});
    Input::TouchUp(4, {5.f, 5.f});
    headless.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    headless.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}
