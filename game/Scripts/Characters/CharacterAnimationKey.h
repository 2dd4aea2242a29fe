#pragma once

// Parameter names of the character animators (content/animation/*.json use the same names).
struct CharacterAnimationKey {
    // Integer: which of the attack clips plays, 0 .. totalAttackCount - 1.
    static constexpr const char* AttackType = "AttackType";
    // Integer: a CharacterAnimState value.
    static constexpr const char* StateType = "StateType";
    // Trigger fired after every write of StateType.
    static constexpr const char* OnChangeState = "OnChangeState";
};
