#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"

namespace tavrin::test {

// The game's body controller, read from the content folder.
inline std::shared_ptr<engine::AnimatorController> CharacterAnimator()
{
    return engine::AnimatorController::LoadFile(std::filesystem::path(TAVRIN_CONTENT_DIR) / "animation" /
                                                "CharacterAnimator.json");
}

// A model as the content builds one: the animator, its relay and its animation controller on one
// object, in that order (the controller looks the other two up when it is created).
struct CharacterModel {
    engine::GameObject* object = nullptr;
    engine::Animator* animator = nullptr;
    AnimationEventTriggerTavrin* relay = nullptr;
    CharacterAnimationControllerTavrin* controller = nullptr;
};

inline CharacterModel MakeCharacterModel(engine::World& world,
                                         std::shared_ptr<const engine::AnimatorController> ctrl,
                                         engine::Transform* parent = nullptr, std::string name = "Model")
{
    CharacterModel model;
    model.object = &world.CreateGameObject(std::move(name), parent);
    model.animator = &model.object->AddComponent<engine::Animator>();
    model.animator->SetController(std::move(ctrl));
    model.relay = &model.object->AddComponent<AnimationEventTriggerTavrin>();
    model.controller = &model.object->AddComponent<CharacterAnimationControllerTavrin>();
    return model;
}

}  // namespace tavrin::test
