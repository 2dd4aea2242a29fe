#pragma once

#include <cstdint>

#include "game/Scripts/Characters/AttackType.h"

class CharacterTavrin;

// Anything that can be hit: the characters, and the breakable boxes.
class IAttackableObjectTavrin {
public:
    // Stable for the object's lifetime and distinct between live objects; attackers key their
    // per-swing catch lists by it.
    virtual int32_t GetID() const = 0;
    // True when a blow on this object deserves the slow-motion finish.
    virtual bool IsSlowDownWhenAttack() const = 0;
    // Whether attacks may target the object now; attackers skip it when false.
    virtual bool CanAttack() const = 0;
    // The object is hit by `agent` (may be null: a blow with no character behind it).
    virtual void BeAttacked(CharacterTavrin* agent, AttackType type) = 0;

protected:
    ~IAttackableObjectTavrin() = default;
};
