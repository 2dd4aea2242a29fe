/*
 * Passes bursts to the world's particle system: enabling queues the emitter itself, leaving its
 * position to be read later, while Play emits at once from the current position.
 */
#include "engine/render/particles/ParticleEmitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/particles/ParticleSystem.h"

namespace engine {

void ParticleEmitter::OnEnable()
{
    if (playOnEnable) gameObject().world().Subsystem<ParticleSystem>().Queue(*this);
}

void ParticleEmitter::Play()
{
    gameObject().world().Subsystem<ParticleSystem>().Emit(effect, transform().position());
}

}  // namespace engine
