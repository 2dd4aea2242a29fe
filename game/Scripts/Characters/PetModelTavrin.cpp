/*
 * Turns a pet state into an animator trigger: SetAnimation picks the name first, so an unknown
 * state returns quietly, and a missing animator is logged instead of dereferenced.
 */
#include "game/Scripts/Characters/PetModelTavrin.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

void PetModelTavrin::SetAnimation(PetState state)
{
    const char* trigger = nullptr;
    switch (state) {
        case PetState::Run: trigger = "Run"; break;
        case PetState::Idle: trigger = "Idle"; break;
    }
    if (!trigger) return;
    if (engine::Animator* target = animator.Get()) {
        target->SetTrigger(trigger);
    } else {
        engine::Log::Error("PetModelTavrin '" + name() + "': no animator");
    }
}
