/*
 * Keeps the head count in step with the match. SetUp takes the starting numbers from the two
 * created lists and places the bar at once; after that the static OnRemoveCharacter event lowers
 * one count per removal and SetProgress tweens the bar to the new TargetFill. The setters store a
 * count and write its label together, so the two cannot drift apart. SetUp has to run before
 * removals arrive, because they subtract from the stored counts.
 */
#include "game/Scripts/GUI/GameStatusBarTavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/GUI/ImageSpritesTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"

void GameStatusBarTavrin::Awake()
{
    GameCharactersControllerTavrin::OnRemoveCharacter.Add(this, &GameStatusBarTavrin::OnRemoveCharacter);
}

void GameStatusBarTavrin::OnDestroy()
{
    // The event is static and outlives this bar, so a listener left behind would be called on a
    // destroyed object.
    GameCharactersControllerTavrin::OnRemoveCharacter.RemoveAll(this);
    currentTween.Kill();
}

void GameStatusBarTavrin::SetUp(const std::vector<CharacterTavrin*>& createdHiders,
                                const std::vector<CharacterTavrin*>& createdSeekers)
{
    SetNumOfHider(static_cast<int32_t>(createdHiders.size()));
    SetNumOfSeeker(static_cast<int32_t>(createdSeekers.size()));
    // A tween still running from an earlier match would overwrite the fill set below.
    currentTween.Kill();
    if (progressBar) progressBar->SetFillAmount(TargetFill());
    for (size_t i = 0; i < seekerAvatarImages.size(); ++i) {
        engine::ui::Image* slot = seekerAvatarImages[i];
        if (!slot) continue;
        const bool shown = i < createdSeekers.size();
        slot->gameObject().SetActive(shown);
        if (shown && createdSeekers[i] && createdSeekers[i]->CurrentData())
            ImageSpritesTavrin::Show(slot, createdSeekers[i]->CurrentData()->DefaultAvatar);
    }
}

void GameStatusBarTavrin::OnRemoveCharacter(CharacterTavrin* character, Team team)
{
    if (team == Team::Hider) {
        SetNumOfHider(numOfHider - 1);
    } else {
        SetNumOfSeeker(numOfSeeker - 1);
        // A null character gives -1, which fails the range test and is logged; the count has
        // already dropped by then.
        const int index = character ? character->CreateIndex() : -1;
        if (index >= 0 && static_cast<size_t>(index) < seekerAvatarImages.size()) {
            if (engine::ui::Image* slot = seekerAvatarImages[static_cast<size_t>(index)])
                slot->gameObject().SetActive(false);
        } else {
            engine::Log::Warning("GameStatusBar: seeker slot " + std::to_string(index) +
                                 " is not one of the " + std::to_string(seekerAvatarImages.size()) +
                                 " avatar slots");
        }
    }
    SetProgress();
}

void GameStatusBarTavrin::SetProgress()
{
    currentTween.Kill();
    if (!progressBar) return;
    currentTween = engine::ui::DOFillAmount(*progressBar, TargetFill(), timeDoProgress);
}

float GameStatusBarTavrin::TargetFill() const
{
    const float total = static_cast<float>(numOfHider + numOfSeeker);
    if (total <= 0.f) return 1.f;
    // With 3 hiders and 1 seeker this is 3.0001 / 4, about 0.75; with no hiders and 2 seekers it
    // is 0.00005, practically empty.
    return (static_cast<float>(numOfHider) + 0.0001f) / total;
}

void GameStatusBarTavrin::SetNumOfSeeker(int32_t value)
{
    numOfSeeker = value;
    if (numOfSeekerText) numOfSeekerText->SetText(std::to_string(value));
}

void GameStatusBarTavrin::SetNumOfHider(int32_t value)
{
    numOfHider = value;
    if (numOfHiderText) numOfHiderText->SetText(std::to_string(value));
}
