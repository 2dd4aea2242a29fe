#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/Scripts/Match/Team.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class CharacterTavrin;

// The match screen's head count: how many seekers and hiders are left, a bar filled to the hiders'
// share, and one avatar per seeker (slots in creation order; a caught seeker's slot goes).
class GameStatusBarTavrin : public engine::Behaviour {
public:
    // Listens to the roster's removals for the life of the bar.
    void Awake() override;
    void OnDestroy() override;

    // Counts and avatars at once, the bar without a tween.
    void SetUp(const std::vector<CharacterTavrin*>& createdHiders,
               const std::vector<CharacterTavrin*>& createdSeekers);
    // One character fewer; the bar moves over timeDoProgress. A seeker whose slot index is outside the
    // slots hides none (logged).
    void OnRemoveCharacter(CharacterTavrin* character, Team team);
    // The bar towards the current counts over timeDoProgress.
    void SetProgress();

    int32_t NumOfSeeker() const { return numOfSeeker; }
    int32_t NumOfHider() const { return numOfHider; }
    // (hiders + 0.0001) / (hiders + seekers): never 0 / 0, and a bar of only hiders reads full.
    float TargetFill() const;

    engine::ui::Image* progressBar = nullptr;
    float timeDoProgress = 0.2f;
    std::vector<engine::ui::Image*> seekerAvatarImages;
    engine::ui::Text* numOfSeekerText = nullptr;
    engine::ui::Text* numOfHiderText = nullptr;

private:
    void SetNumOfSeeker(int32_t value);
    void SetNumOfHider(int32_t value);

    int32_t numOfSeeker = 0;
    int32_t numOfHider = 0;
    engine::Tween currentTween;
};
