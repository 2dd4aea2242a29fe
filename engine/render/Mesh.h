#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Triangle geometry built in code. Positions, normals, uvs, colours and bones are parallel arrays
// (all but positions may be empty: normals then read as +Y, uvs as 0, colours as white and bones as
// 0); indices are triangles, three per face, counter-clockwise seen from the front. Colours multiply
// the material's albedo. A vertex's bone picks which of a renderer's bone matrices moves it (rigid
// parts of one model, posed without splitting the mesh). Backends upload a mesh again whenever
// version() changes.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint8_t>& bones() const { return bones_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t vertexCount() const { return positions_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }

    void SetPositions(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uvs);
    void SetColors(std::vector<Color> colors);
    // Bone numbers below kMaxBones; larger ones are clamped to the last bone.
    void SetBones(std::vector<uint8_t> bones);
    // Indices past the vertex count or a count not divisible by 3 are refused with an error.
    void SetIndices(std::vector<uint32_t> indices);
    // Replaces positions, uvs and indices by copies of the given ones and clears the normals, colours
    // and bones, reusing the storage already held: geometry rebuilt every frame (particles) allocates
    // nothing once its largest size has been seen. Indices are trusted to lie within the positions.
    void AssignGeometry(std::span<const Vector3> positions, std::span<const Vector2> uvs,
                        std::span<const uint32_t> indices);
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Removes the vertices no triangle uses, renumbering the indices: a rasteriser may shade every
    // vertex between the lowest and the highest index it is handed.
    void DropUnusedVertices();
    // Appends another mesh's geometry transformed by a matrix (normals by its inverse transpose).
    void Append(const Mesh& other, const Matrix4& transform = Matrix4(1.f));
    // The same, with every appended vertex's colour multiplied by `tint` and moved by `bone`.
    void Append(const Mesh& other, const Matrix4& transform, Color tint, int bone);

    static constexpr int kMaxBones = 16;

    // Axis-aligned bounds of the positions in mesh space; zero size when empty.
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }
    uint64_t version() const { return version_; }

private:
    void Touch();

    std::string name_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint8_t> bones_;
    std::vector<uint32_t> indices_;
    Vector3 boundsMin_{0.f};
    Vector3 boundsMax_{0.f};
    uint64_t version_ = 0;
};

}  // namespace engine
