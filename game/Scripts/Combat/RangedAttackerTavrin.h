#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"

namespace engine {
class Transform;
}
class ArrowTavrin;

// One aiming ray along the attacker's forward direction; the strike fires a pooled arrow from
// shootPosition. After a shot it reports nothing for timeDelaySpawnArrow seconds of game time.
//
// Development key: with the world's development keys on (RunSettingsTavrin, the game's --dev), R going down
// fires an arrow at the next physics step that is past the cooldown. A press is remembered from the frame it
// happened until the next physics step, so one falling in a frame without a physics step is not lost.
class RangedAttackerTavrin : public CharacterAttackerTavrin {
public:
    void DrawDebug() override {}
    // Nothing while the game time is before lastTimeSpawnArrow + timeDelaySpawnArrow; otherwise one
    // Raycast(forward), then an arrow at once if R went down since the last physics step.
    void DetectAttack() override;
    // SpawnArrow().
    void Attack() override;
    // Restarts the cooldown at the current game time, spawns an arrow from the pool at shootPosition's
    // position and shoots it with the owner, shootPosition, and shootPosition.forward x range x
    // shootForce as its impulse. Without a template, shoot position or pool: one error, no arrow.
    void SpawnArrow();

    void FixedUpdate() override;
    void Update() override;

    // Game time of the last shot; the lowest double before the first, so the first shot is ready.
    double LastTimeSpawnArrow() const { return lastTimeSpawnArrow; }

    // Whether this world reads the development keys (its RunSettingsTavrin).
    bool DevelopmentKeys() const;

    // --- template settings ---
    float shootForce = 1.f;           // multiplier of the launch impulse
    float timeDelaySpawnArrow = 1.f;  // seconds of game time between a shot and the next report
    engine::PrefabRef arrow;          // root carries an ArrowTavrin
    engine::Ref<engine::Transform> shootPosition;

private:
    double lastTimeSpawnArrow = std::numeric_limits<double>::lowest();
    // The R key: a press latched on a frame, and the frame whose press a physics step already used.
    bool fireKeyLatched = false;
    int64_t fireKeyFrameUsed = -1;
    bool fireKeyThisStep = false;
};
