#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object once per material slot. Nothing is drawn without a
// MeshFilter, a mesh or a material.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialRef material) { SetSharedMaterial(std::move(material)); }

    void CollectDraws(std::vector<DrawItem>& out) const override;
};

}  // namespace engine
