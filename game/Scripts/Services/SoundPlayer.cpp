/*
 * Drops a clip request that comes within delayTime of the last accepted one; a request counts as
 * accepted even without an AudioManager.
 */
#include "game/Scripts/Services/SoundPlayer.h"

#include "engine/core/Time.h"
#include "game/Scripts/Services/AudioManager.h"

SoundPlayer& SoundPlayer::PlaySound(const engine::AudioClipRef& clip)
{
    const float now = static_cast<float>(engine::Time::unscaledTime());
    if (now > lastTimePlaySound + delayTime) {
        lastTimePlaySound = now;
        if (AudioManager* manager = AudioManager::Ins()) manager->PlaySFX(clip);
    }
    return *this;
}
