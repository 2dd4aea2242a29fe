#pragma once

#include <filesystem>

namespace content {

// Resource paths of the animator controllers (engine::AnimatorController).
inline constexpr const char* kCharacterAnimatorPath = "Animation/Character";  // bodies of bots and player
inline constexpr const char* kArmAnimatorPath = "Animation/Arm";  // the player's first-person arms
inline constexpr const char* kPetAnimatorPath = "Animation/Pet";  // pets: triggers "Run", "Idle"

// Registers a loader for each controller of <contentDir>/animation, read on first load:
//   "Animation/Character" <- animation/CharacterAnimator.json
//   "Animation/Arm"       <- animation/ArmAnimator.json
//   "Animation/Pet"       <- animation/PetAnimator.json
// A file that cannot be used loads as null, with one error naming it and the field.
void RegisterAnimatorControllers(const std::filesystem::path& contentDir);

}  // namespace content
