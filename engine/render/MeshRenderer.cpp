#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::CollectDraws(std::vector<DrawItem>& out) const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh() || filter->sharedMesh()->indices().empty()) return;
    const Matrix4 model = transform().localToWorldMatrix();
    for (const MaterialRef& material : sharedMaterials()) {
        if (!material) continue;
        DrawItem item;
        item.mesh = filter->sharedMesh().get();
        item.shadowMesh = filter->shadowMesh().get();
        item.lods = filter->lods().data();
        item.lodCount = static_cast<int>(filter->lods().size());
        item.material = material.get();
        item.model = model;
        item.rendererId = GetInstanceID();
        item.bones = bones().empty() ? nullptr : bones().data();
        // Limits the count to the bone numbers a mesh can hold: 20 matrices count as 16.
        item.boneCount = static_cast<int>(std::min<size_t>(bones().size(), Mesh::kMaxBones));
        out.push_back(item);
    }
}

}  // namespace engine
