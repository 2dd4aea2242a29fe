/*
 * Turns the particle system's mesh and material into a single draw item, or none when the system
 * is absent or has no live particles.
 */
#include "engine/render/particles/ParticleRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/particles/ParticleSystem.h"

namespace engine {

void ParticleRenderer::Awake()
{
    gameObject().world().Subsystem<ParticleSystem>();
}

void ParticleRenderer::CollectDraws(std::vector<DrawItem>& out) const
{
    const ParticleSystem* system = gameObject().world().FindSubsystem<ParticleSystem>();
    if (!system || system->aliveCount() == 0) return;
    DrawItem item;
    // The item takes raw pointers, so the system must keep both objects alive until it is drawn.
    item.mesh = system->mesh().get();
    item.material = system->material().get();
    item.rendererId = GetInstanceID();
    out.push_back(item);
}

}  // namespace engine
