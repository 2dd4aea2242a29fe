/*
 * Checks that the match status bar follows the character roster, which reaches it through the
 * static OnRemoveCharacter signal. The fixture builds the bar by hand in a headless world, with
 * two avatar slots and four characters. The test calls SetUp first, sends the removals itself with
 * no match controller in between, and reads back the slots, the counts and the fill.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/GUI/GameStatusBarTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

class Counted : public CharacterTavrin {
public:
    void KnockBack(CharacterTavrin*) override {}
    void GetStun(CharacterTavrin*) override {}
};

// A bar with two avatar slots and its counts, fed by the roster's removal signal.
class GameStatusBarTavrinTest : public ::testing::Test {
protected:
    GameStatusBarTavrinTest()
    {
        auto& object = headless.world().CreateGameObjectWith<engine::ui::RectTransform>("Bar");
        fill = &object.AddComponent<engine::ui::Image>();
        fill->SetType(engine::ui::Image::Type::Filled);
        bar = &object.AddComponent<GameStatusBarTavrin>();
        bar->progressBar = fill;
        for (int i = 0; i < 2; ++i) {
            auto& slot =
                headless.world().CreateGameObjectWith<engine::ui::RectTransform>("Slot", &object.transform());
            bar->seekerAvatarImages.push_back(&slot.AddComponent<engine::ui::Image>());
        }
        for (int i = 0; i < 4; ++i) {
            auto& character = headless.Create("Character").AddComponent<Counted>();
            // Create indices equal the positions in the vector, so characters[2] carries index 2,
            // the slot number the log message below names.
            character.SetCreateIndex(i);
            characters.push_back(&character);
        }
    }
    bool SlotShown(int i) const
    {
        return bar->seekerAvatarImages[static_cast<size_t>(i)]->gameObject().activeSelf();
    }

    // The raw pointers below refer to objects created in this world, so they are valid only while
    // it lives.
    tavrin::test::HeadlessWorld headless;
    GameStatusBarTavrin* bar = nullptr;
    engine::ui::Image* fill = nullptr;
    std::vector<CharacterTavrin*> characters;
};

TEST_F(GameStatusBarTavrinTest, RemovalsCountDownAndASeekerOutsideTheSlotsHidesNone)
{
    // Three seekers for two slots: the third has no face to hide.
    bar->SetUp({characters[3]}, {characters[0], characters[1], characters[2]});
    EXPECT_TRUE(SlotShown(0));
    EXPECT_TRUE(SlotShown(1));
    // One hider among four characters gives about 0.25, so the fill stands for the hiders' share.
    EXPECT_NEAR(fill->fillAmount(), 1.0001f / 4.f, 1e-5f);

    GameCharactersControllerTavrin::OnRemoveCharacter.Invoke(characters[2], Team::Seeker);
    EXPECT_TRUE(headless.log().Contains("seeker slot 2 is not one of the 2 avatar slots"));
    EXPECT_TRUE(SlotShown(0));
    EXPECT_TRUE(SlotShown(1));
    GameCharactersControllerTavrin::OnRemoveCharacter.Invoke(characters[0], Team::Seeker);
    EXPECT_FALSE(SlotShown(0));
    EXPECT_EQ(bar->NumOfSeeker(), 1);
    // One hider and one seeker remain, about 0.5. The fill is read after 0.3 s of stepping and
    // with a wider tolerance than at set-up.
    headless.StepSeconds(0.3);
    EXPECT_NEAR(fill->fillAmount(), 1.0001f / 2.f, 1e-4f);

    // Nobody left on either side: the bar never divides by zero.
    GameCharactersControllerTavrin::OnRemoveCharacter.Invoke(characters[3], Team::Hider);
    GameCharactersControllerTavrin::OnRemoveCharacter.Invoke(characters[1], Team::Seeker);
    headless.StepSeconds(0.3);
    EXPECT_EQ(bar->NumOfHider(), 0);
    EXPECT_TRUE(std::isfinite(fill->fillAmount()));
}

}  // namespace
