#include "game/Scripts/Combat/RangedAttackerTavrin.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/DorskExtension/Common/PoolObjects.h"
// CharacterTavrin.h needs these complete (its inline setters build handles to them).
#include "game/Scripts/Characters/AnimationEventTriggerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Combat/ArrowTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"

bool RangedAttackerTavrin::DevelopmentKeys() const
{
    return RunSettingsTavrin::Of(gameObject().world()).developmentKeys;
}

void RangedAttackerTavrin::Update()
{
    // Key-down is a per-frame edge and the physics steps run before Update: a press no step of this
    // frame has seen yet waits for the next step.
    if (DevelopmentKeys() && engine::Input::GetKeyDown(engine::KeyCode::R) &&
        fireKeyFrameUsed != engine::Time::frameCount()) {
        fireKeyLatched = true;
    }
}

void RangedAttackerTavrin::FixedUpdate()
{
    // Taken at every step, scanning or not, so an old press never fires later.
    fireKeyThisStep = false;
    if (DevelopmentKeys()) {
        const int64_t frame = engine::Time::frameCount();
        const bool downNow = engine::Input::GetKeyDown(engine::KeyCode::R) && fireKeyFrameUsed != frame;
        fireKeyThisStep = fireKeyLatched || downNow;
        if (engine::Input::GetKeyDown(engine::KeyCode::R)) fireKeyFrameUsed = frame;
    }
    fireKeyLatched = false;
    CharacterAttackerTavrin::FixedUpdate();
}

void RangedAttackerTavrin::DetectAttack()
{
    if (engine::Time::time() < lastTimeSpawnArrow + timeDelaySpawnArrow) return;
    Raycast(transform().forward());
    if (fireKeyThisStep) {
        fireKeyThisStep = false;
        SpawnArrow();
    }
}

void RangedAttackerTavrin::Attack()
{
    SpawnArrow();
}

void RangedAttackerTavrin::SpawnArrow()
{
    lastTimeSpawnArrow = engine::Time::time();
    engine::Transform* start = shootPosition.Get();
    if (!arrow || !start) {
        engine::Log::Error("RangedAttackerTavrin '" + name() + "': no arrow template or shoot position");
        return;
    }
    auto* pool = DorskExtension::Common::PoolObjects::Ins();
    if (!pool) {
        engine::Log::Error("RangedAttackerTavrin '" + name() + "': no object pool for arrows");
        return;
    }
    ArrowTavrin* shot = pool->SpawnObject<ArrowTavrin>(arrow, start->position(), nullptr);
    if (!shot) {
        engine::Log::Error("RangedAttackerTavrin '" + name() + "': the arrow template has no ArrowTavrin");
        return;
    }
    shot->Shoot(Owner(), *start, start->forward() * range * shootForce);
}
