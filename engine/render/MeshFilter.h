#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLod.h"

namespace engine {

// Holds the mesh that the MeshRenderer on the same object draws.
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // A coarser stand-in that the shadow pass draws instead, for a shape whose shadow shows no more
    // detail than the stand-in keeps; null: the mesh itself casts the shadow.
    const std::shared_ptr<Mesh>& shadowMesh() const { return shadowMesh_; }
    void SetShadowMesh(std::shared_ptr<Mesh> mesh) { shadowMesh_ = std::move(mesh); }

    // Coarser stand-ins drawn instead of the mesh where it is small on the target, finest first (each
    // with a lower `pixelsPerMetre` than the one before).
    const std::vector<MeshLod>& lods() const { return lods_; }
    void SetLods(std::vector<MeshLod> lods) { lods_ = std::move(lods); }

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> shadowMesh_;
    std::vector<MeshLod> lods_;
};

}  // namespace engine
