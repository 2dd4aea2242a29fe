#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the world's particles (ParticleSystem) as one item. One is enough per world; its object's
// transform does not matter, and its layer decides which cameras see the particles.
class ParticleRenderer final : public Renderer {
public:
    // Makes sure the world has its particle system, so it runs from the first frame.
    void Awake() override;
    void CollectDraws(std::vector<DrawItem>& out) const override;
};

}  // namespace engine
