#pragma once

#include "engine/core/Behaviour.h"

// A development aid of the player's arms: the reach of the aim, `range` units along its parent's
// forward direction. There is no scene editor to draw into, so it draws nothing and has no effect.
class PlayerAttackRaycasterTavrin : public engine::Behaviour {
public:
    float range = 1.f;
};
