#pragma once

#include "engine/core/Ref.h"
#include "game/DorskExtension/Common/RecylableObject.h"

namespace engine {
class Animator;
}

// A pet's pooled model with its two animation states.
class PetModelTavrin : public DorskExtension::Common::RecylableObject {
public:
    enum class PetState { Idle = 0, Run = 1 };

    // Run fires the animator trigger "Run", Idle fires "Idle"; any other value does nothing.
    void SetAnimation(PetState state);

    // Template setting: the pet's animation controller (an animator with the triggers "Idle", "Run").
    engine::Ref<engine::Animator> animator;
};
