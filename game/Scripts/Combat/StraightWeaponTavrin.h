#pragma once

#include "game/Scripts/Combat/CharacterAttackerTavrin.h"

// The contact probe of a pack weapon: a sphere of radius `range` around the attacker. The pack that
// holds it acts on its in-range callback; it has no strike of its own.
class StraightWeaponTavrin : public CharacterAttackerTavrin {
public:
    void DrawDebug() override {}
    // Logs "Detecting attack", probes, and logs "Detected attack: " when the probe found something.
    void DetectAttack() override;
    // Unused: the pack applies its own blow.
    void Attack() override {}
    // Ignores the direction. For every collider within `range` of this object's position on attackLayer
    // (triggers included, in creation order), tagged "Attackable" and carrying an
    // IAttackableObjectTavrin whose CanAttack() is true, raises the in-range callback. Returns the last
    // such object, or null.
    IAttackableObjectTavrin* Raycast(engine::Vector3 direction) override;
};
