#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Something drawn by the cameras: a list of material slots and an enabled flag. Drawn while enabled
// and active in the hierarchy, by every camera whose culling mask holds the object's layer.
//
// Shared and instance materials: sharedMaterial() is the material as assigned, possibly used by many
// renderers. The first call of material() (or materials()) gives this renderer a private copy of each
// shared material and returns it from then on; changing it affects this renderer only.
class Renderer : public Behaviour {
public:
    const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> materials);
    // Slot 0; null when the renderer has no material.
    MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    // Replaces slot 0 (adding it when there is none); it is copied again on the next material().
    void SetSharedMaterial(MaterialRef material);

    // This renderer's own copy of slot 0. A renderer without material gets a default lit one.
    MaterialRef material();
    // Makes the given material this renderer's own for slot 0 (no copy is taken).
    void SetMaterial(MaterialRef material);
    // Own copies of every slot.
    std::vector<MaterialRef> materials();

    // Keeps OnEnable/OnDisable for the registration with the render system.
    void OnEnable() final;
    void OnDisable() final;

    // The draws this renderer asks for, in world space (queue and distance are filled by the caller).
    virtual void CollectDraws(std::vector<DrawItem>& out) const = 0;

    // Bone matrices posing the mesh's parts (see Mesh::bones); empty draws the mesh as built. At most
    // Mesh::kMaxBones are used. Whoever poses a model writes them in place before the frame is drawn.
    std::vector<Matrix4>& bones() { return bones_; }
    const std::vector<Matrix4>& bones() const { return bones_; }

protected:
    Renderer() = default;

private:
    void EnsureInstance(size_t slot);

    std::vector<MaterialRef> materials_;
    std::vector<bool> instanced_;
    std::vector<Matrix4> bones_;
};

}  // namespace engine
