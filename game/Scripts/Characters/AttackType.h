#pragma once

#include <cstdint>

// The kind of blow an attackable object receives. Cone attackers and arrows kill, the player's packs
// knock back; nothing sends Stun yet and the characters reject it as not implemented.
enum class AttackType : int32_t {
    Kill = 0,
    KnockBack = 1,
    Stun = 2,
};
