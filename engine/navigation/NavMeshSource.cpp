/*
 * Builds a NavMeshSource for either shape, filling only the fields that shape uses; the others
 * keep their defaults, so read shape first.
 */
#include "engine/navigation/NavMeshSource.h"

namespace engine {

NavMeshSource NavMeshSource::Box(Vector3 center, Vector3 size, Quaternion rotation, bool walkable)
{
    NavMeshSource source;
    source.shape = Shape::Box;
    source.center = center;
    source.size = size;
    source.rotation = rotation;
    source.walkable = walkable;
    return source;
}

NavMeshSource NavMeshSource::Mesh(std::vector<Vector3> vertices, std::vector<int> indices, Matrix4 transform,
                                  bool walkable)
{
    NavMeshSource source;
    source.shape = Shape::Mesh;
    // The lists arrive by value and are moved on, so a caller that hands over temporaries copies
    // no geometry.
    source.vertices = std::move(vertices);
    source.indices = std::move(indices);
    source.transform = transform;
    source.walkable = walkable;
    return source;
}

}  // namespace engine
