#include "engine/render/MeshLod.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"

namespace engine {

float PixelsPerMetre(const DrawItem& item, const Matrix4& viewProjection, float focal)
{
    // Clip-space w is the depth in front of a perspective camera, and 1 for an orthographic one.
    const float w = (viewProjection * item.model[3]).w;
    const float scale = std::max({glm::length(Vector3(item.model[0])), glm::length(Vector3(item.model[1])),
                                  glm::length(Vector3(item.model[2]))});
    return focal * scale / std::max(w, 1e-3f);
}

const Mesh* MeshForDetail(const DrawItem& item, float pixelsPerMetre)
{
    const Mesh* mesh = item.mesh;
    for (int i = 0; i < item.lodCount; ++i)
        if (item.lods[i].mesh && pixelsPerMetre <= item.lods[i].pixelsPerMetre)
            mesh = item.lods[i].mesh.get();
    return mesh;
}

}  // namespace engine
