/*
 * Gathers the sound bank's clips into one list and checks that each exists, lasts longer than 10
 * ms and peaks above near silence without passing full scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/art/SoundBank.h"

TEST(SoundBankTest, EverySlotTheGameAddressesHoldsAnAudibleClip)
{
    const auto& bank = content::SoundBank::Get();
    // These two size checks stop the test on failure, because music[0] is read at the end.
    ASSERT_GE(bank.effects.size(), 42u);
    ASSERT_EQ(bank.music.size(), 3u);
    std::vector<engine::AudioClipRef> all = bank.effects;
    all.insert(all.end(), bank.music.begin(), bank.music.end());
    all.insert(all.end(), {bank.buttonClick, bank.boxBreak, bank.spinTick});
    all.insert(all.end(), bank.hits.begin(), bank.hits.end());
    all.insert(all.end(), bank.deaths.begin(), bank.deaths.end());
    for (const auto& clip : all) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name());
        EXPECT_GT(clip->length(), 0.01f);
        float peak = 0.f;
        for (float sample : clip->data()) peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.f);
    }
    EXPECT_GT(bank.music[0]->length(), 3.f);
}
