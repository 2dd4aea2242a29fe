/*
 * Holds and edits a mesh's parallel vertex arrays and its triangle list. Each change to the
 * geometry ends in Touch, which draws a fresh version number from a counter shared by all meshes
 * and refits the bounds, so backends know to upload again. SetIndices checks its list against the
 * positions already held, so positions have to be set first. RecalculateNormals and
 * DropUnusedVertices then index the arrays without checking again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Versions are unique across meshes, so a backend cache keyed by mesh never confuses a new mesh at a
// recycled address with the old one.
std::atomic<uint64_t> nextVersion{1};
}  // namespace

// The counter starts at 1, so version 0 belongs to a mesh that has never been touched. The bounds
// are refitted by a pass over all positions, even when only colours or uvs changed.
void Mesh::Touch()
{
    version_ = nextVersion++;
    if (positions_.empty()) {
        boundsMin_ = boundsMax_ = Vector3(0.f);
        return;
    }
    // Starts from a real vertex: starting from zero would pull the origin into the box, so x
    // values 5 and 7 would give 0..7 instead of 5..7.
    boundsMin_ = boundsMax_ = positions_.front();
    for (const Vector3& p : positions_) {
        boundsMin_ = glm::min(boundsMin_, p);
        boundsMax_ = glm::max(boundsMax_, p);
    }
}

void Mesh::SetPositions(std::vector<Vector3> positions)
{
    positions_ = std::move(positions);
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uvs)
{
    uvs_ = std::move(uvs);
    Touch();
}

void Mesh::AssignGeometry(std::span<const Vector3> positions, std::span<const Vector2> uvs,
                          std::span<const uint32_t> indices)
{
    positions_.assign(positions.begin(), positions.end());
    uvs_.assign(uvs.begin(), uvs.end());
    indices_.assign(indices.begin(), indices.end());
    // Emptied rather than kept, since values from the previous geometry would no longer match the
    // new vertices.
    normals_.clear();
    colors_.clear();
    bones_.clear();
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors)
{
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetBones(std::vector<uint8_t> bones)
{
    // The last bone is 15, so 200 becomes 15. The explicit uint8_t is needed because kMaxBones is
    // an int.
    for (uint8_t& bone : bones) bone = std::min<uint8_t>(bone, kMaxBones - 1);
    bones_ = std::move(bones);
    Touch();
}

void Mesh::SetIndices(std::vector<uint32_t> indices)
{
    // Both checks run before anything is stored, so a refused list leaves the old indices and the
    // version as they were.
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '" + name_ + "': index count " + std::to_string(indices.size()) +
                   " is not a multiple of 3; indices ignored");
        return;
    }
    for (uint32_t index : indices) {
        // With 4 vertices, 0 to 3 pass and 4 is refused.
        if (index >= positions_.size()) {
            Log::Error("Mesh '" + name_ + "': index " + std::to_string(index) + " is past the " +
                       std::to_string(positions_.size()) + " vertices; indices ignored");
            return;
        }
    }
    indices_ = std::move(indices);
    Touch();
}

void Mesh::DropUnusedVertices()
{
    constexpr uint32_t kUnused = UINT32_MAX;
    std::vector<uint32_t> renumbered(positions_.size(), kUnused);
    uint32_t kept = 0;
    // Numbers vertices by first use: triangle 4, 2, 0 of a five-vertex mesh maps 4 to 0, 2 to 1
    // and 0 to 2, and kept ends at 3.
    for (const uint32_t index : indices_)
        if (renumbered[index] == kUnused) renumbered[index] = kept++;
    // Every vertex is used, so order and version stay and no upload is caused.
    if (kept == positions_.size()) return;
    for (uint32_t& index : indices_) index = renumbered[index];
    // Each attribute the mesh has, in the new order (first use by the triangles).
    const auto keep = [&](auto& values) {
        // An attribute without one value per vertex, such as an empty one, is left alone.
        if (values.size() != renumbered.size()) return;
        std::remove_reference_t<decltype(values)> moved(kept);
        for (size_t i = 0; i < renumbered.size(); ++i)
            if (renumbered[i] != kUnused) moved[renumbered[i]] = values[i];
        values = std::move(moved);
    };
    keep(normals_);
    keep(uvs_);
    keep(colors_);
    keep(bones_);
    keep(positions_);
    Touch();
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> normals(positions_.size(), Vector3(0.f));
    // Writing i + 2 on the left keeps the unsigned arithmetic from wrapping when there are no
    // indices.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // The cross product's length is twice the area, which gives the weighting for free.
        const Vector3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float length = glm::length(n);
        // A vertex without triangles, or whose faces cancel out, has no direction to normalise; it
        // gets +Y instead of a division by zero.
        n = length > 1e-12f ? n / length : Vector3(0.f, 1.f, 0.f);
    }
    normals_ = std::move(normals);
    Touch();
}

void Mesh::Append(const Mesh& other, const Matrix4& transform)
{
    // Read before the call below, which fills both arrays for every vertex and would hide whether
    // either mesh had them.
    const bool colored = !colors_.empty() || !other.colors_.empty();
    const bool boned = !bones_.empty() || !other.bones_.empty();
    const size_t first = positions_.size();
    Append(other, transform, Color(1.f), 0);
    if (!colored) colors_.clear();
    if (!boned) bones_.clear();
    // The call gave every new vertex bone 0; the other mesh's own numbers now replace those,
    // starting at its first appended vertex.
    if (boned)
        for (size_t i = 0; i < other.bones_.size(); ++i) bones_[first + i] = other.bones_[i];
}

void Mesh::Append(const Mesh& other, const Matrix4& transform, Color tint, int bone)
{
    // Taken before any vertex is added: with 4 vertices already here, the other mesh's index 0
    // becomes 4.
    const uint32_t base = static_cast<uint32_t>(positions_.size());
    // The 3 x 3 part leaves out the translation, which must not affect directions. The transform
    // has to be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Keep the parallel arrays parallel even when one side lacks normals or uvs.
    normals_.resize(positions_.size(), Vector3(0.f, 1.f, 0.f));
    uvs_.resize(positions_.size(), Vector2(0.f));
    colors_.resize(positions_.size(), Color(1.f));
    bones_.resize(positions_.size(), 0);
    // Bone -1 becomes 0 and bone 20 becomes 15.
    const auto boneNumber = static_cast<uint8_t>(std::clamp(bone, 0, kMaxBones - 1));
    for (size_t i = 0; i < other.positions_.size(); ++i) {
        positions_.push_back(Vector3(transform * Vector4(other.positions_[i], 1.f)));
        const Vector3 n = i < other.normals_.size() ? other.normals_[i] : Vector3(0.f, 1.f, 0.f);
        normals_.push_back(glm::normalize(normalMatrix * n));
        uvs_.push_back(i < other.uvs_.size() ? other.uvs_[i] : Vector2(0.f));
        colors_.push_back((i < other.colors_.size() ? other.colors_[i] : Color(1.f)) * tint);
        bones_.push_back(boneNumber);
    }
    for (uint32_t index : other.indices_) indices_.push_back(base + index);
    Touch();
}

}  // namespace engine
