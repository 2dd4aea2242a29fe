#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/particles/ParticleEffect.h"

namespace engine {

// Bursts its effect into the world's ParticleSystem each time it is enabled (with playOnEnable), at
// the position its object has at the end of that frame, so a pooled effect placed right after its
// activation bursts where it was put. Costs nothing per frame.
class ParticleEmitter final : public Behaviour {
public:
    void OnEnable() override;
    // A burst now, at the current position.
    void Play();

    ParticleEffect effect;
    bool playOnEnable = true;
};

}  // namespace engine
