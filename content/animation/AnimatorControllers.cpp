/*
 * Ties each animator controller's resource path to a loader that reads its JSON file when the
 * resource is first asked for.
 */
#include "content/animation/AnimatorControllers.h"

#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Resources.h"

namespace content {

void RegisterAnimatorControllers(const std::filesystem::path& contentDir)
{
    const struct {
        const char* path;
        const char* file;
    } controllers[] = {
        {kCharacterAnimatorPath, "CharacterAnimator.json"},
        {kArmAnimatorPath, "ArmAnimator.json"},
        {kPetAnimatorPath, "PetAnimator.json"},
    };
    for (const auto& c : controllers) {
        const std::filesystem::path file = contentDir / "animation" / c.file;
        // The loader runs after this function has returned, so it captures its own copy of the
        // file path; a reference would dangle.
        engine::Resources::RegisterLoader<engine::AnimatorController>(
            c.path, [file] { return engine::AnimatorController::LoadFile(file); });
    }
}

}  // namespace content
