/*
 * Plays a haptic effect through the service found from the support component's world; a null
 * support plays nothing.
 */
#include "game/Scripts/Services/Vibrator.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

void Vibrator::Vibrate(HapticType type, engine::Behaviour* support)
{
    if (!support) return;
    engine::services::Services::Of(support->gameObject().world()).haptics().Play(type);
}
