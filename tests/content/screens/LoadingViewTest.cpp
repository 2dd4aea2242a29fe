#include <gtest/gtest.h>

#include "content/screens/MetaScreenFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GUI/LoadingGUITavrin.h"

namespace {

class LoadingViewTest : public tavrin::test::MetaScreenFixture {
protected:
    LoadingViewTest()
    {
        content::AddLoadingView(world());
        loading = LoadingGUITavrin::Ins();
    }
    ~LoadingViewTest() override { engine::Time::SetTimeScale(1.f); }

    float Alpha() { return loading->images.front()->color().a; }

    LoadingGUITavrin* loading = nullptr;
    int finishedAtFrame = -1;
    int frame = 0;
};

TEST_F(LoadingViewTest, TheBarTakesThreeSecondsOfRealTimeThenTheViewFadesAsHomeOpens)
{
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(headless.StepUntil([&] { return data->IsDataLoaded(); }));
    // Frozen game time changes nothing: both moves run on real time.
    engine::Time::SetTimeScale(0.f);
    loading->FirstLoad([&] { finishedAtFrame = frame; });
    for (frame = 1; frame <= 240 && finishedAtFrame < 0; ++frame) {
        headless.Step();
        if (frame == 90) {
            EXPECT_NEAR(loading->loadingProgress->fillAmount(), 0.5f, 0.05f)
                << "in-out: half way at half time";
            EXPECT_EQ(Alpha(), 1.f);
        }
    }
    // 180 frames of 1/60 s, plus at most one for the routine to see the bar done.
    EXPECT_GE(finishedAtFrame, 180);
    EXPECT_LE(finishedAtFrame, 182);
    EXPECT_EQ(loading->loadingProgress->fillAmount(), 1.f);
    headless.StepSeconds(0.55);
    EXPECT_EQ(Alpha(), 0.f);
    for (const auto& text : loading->texts) EXPECT_EQ(text->color().a, 0.f);
    EXPECT_TRUE(headless.log().Contains("Load: True"));
}

TEST_F(LoadingViewTest, AFullBarWaitsForTheDataAndARestartBeginsAgainFromEmpty)
{
    // Without a data store that reports its data loaded the bar fills, then waits for good.
    engine::Object::Destroy(&data->gameObject());
    headless.Step();
    ASSERT_EQ(DataManagerTavrin::Ins(), nullptr);
    loading->FirstLoad([&] { finishedAtFrame = 0; });
    headless.StepSeconds(1.5);
    loading->FirstLoad([&] { finishedAtFrame = 1; });
    headless.Step();
    EXPECT_LT(loading->loadingProgress->fillAmount(), 0.05f);
    headless.StepSeconds(6.0);
    EXPECT_EQ(loading->loadingProgress->fillAmount(), 1.f);
    EXPECT_EQ(Alpha(), 1.f);
    EXPECT_EQ(finishedAtFrame, -1);
}

}  // namespace
