/*
 * Generates the basic shapes by collecting vertices and triangles in a Builder, which then hands
 * them over to a new Mesh. Curved surfaces go through Grid, which samples a function of (u, v);
 * flat faces and caps add their corners directly. Shapes need not care about winding, because
 * Triangle turns each face to agree with its vertex normals. Vertices are therefore added first,
 * with their final normals, and triangles after them.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Scratch space for one mesh: Build moves the arrays out, so a Builder is used for a single shape.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    // Adds to all three arrays at once, which keeps them parallel, and returns the new vertex's
    // index for use in Triangle.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv)
    {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // Winds the triangle so that its cross-product normal agrees with the vertex normals (outward),
    // which is what the backends treat as the front.
    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Only the sign of the dot product with this sum matters, so it is not normalised.
        const Vector3 wanted = normals[a] + normals[b] + normals[c];
        // Compares the squared length, so a face is dropped when its cross product is shorter than
        // 1e-7.
        if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole)
        if (glm::dot(face, wanted) < 0.f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    std::shared_ptr<Mesh> Build(const char* name)
    {
        auto mesh = std::make_shared<Mesh>(name);
        // Positions go in before the indices, because SetIndices refuses indices past the vertices
        // the mesh holds at that moment.
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

// A grid of rings x segments over a surface given as (u, v) -> (position, normal).
template <class Surface>
void Grid(Builder& b, int segments, int rings, Surface surface)
{
    // Lets a grid be added to a builder that already holds vertices.
    const uint32_t base = static_cast<uint32_t>(b.positions.size());
    for (int r = 0; r <= rings; ++r) {
        // Both loops include their end, so 24 segments give 25 columns. On a closed surface the
        // last column lies on the first but has u = 1, so the texture does not run backwards
        // across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float v = static_cast<float>(r) / rings;
            auto [p, n] = surface(u, v);
            // Row 0 is the top of the shapes built here and gets texture v = 1.
            b.Vertex(p, n, Vector2(u, 1.f - v));
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The four corners of a cell: with 3 segments the stride is 4, so r = 1, s = 2 gives
            // 6, 7, 10 and 11 above base.
            const uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            b.Triangle(i0, i2, i1);
            b.Triangle(i1, i2, i3);
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Cube(Vector3 size)
{
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets four vertices of its own, 24 in all, since corners shared between faces could
    // not keep flat normals.
    for (const Vector3& n : axes) {
        // Two axes spanning the face.
        const Vector3 t = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // The Y faces take X as t because a cross product of parallel axes would be zero. For n =
        // +X, t is +Y and bt is +Z.
        const Vector3 bt = glm::cross(n, t);
        uint32_t corner[4];
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        // The sum is a corner of the cube from -1 to 1, scaled per axis: size (2, 4, 6) makes h
        // (1, 2, 3), and the first corner of the +X face lands on (1, -2, -3).
        for (int i = 0; i < 4; ++i) corner[i] = b.Vertex((n + bt * su[i] + t * sv[i]) * h, n, uv[i]);
        b.Triangle(corner[0], corner[1], corner[2]);
        b.Triangle(corner[0], corner[2], corner[3]);
    }
    return b.Build("Cube");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    Grid(b, segments, rings, [radius](float u, float v) {
        // u turns around the Y axis while v runs from the top pole (phi 0) through the equator (v
        // = 0.5) to the bottom pole.
        const float theta = u * 2.f * kPi, phi = v * kPi;
        const Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        return std::pair{n * radius, n};
    });
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments, int rings)
{
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // With a height of exactly two radii, half is 0 and the shape is a sphere.
    height = std::max(height, 2.f * radius);
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    Builder b;
    // One grid from the top pole to the bottom pole; the middle rows stretch into the cylinder.
    const int rows = rings * 2 + 1;
    Grid(b, segments, rows, [=](float u, float v) {
        const float theta = u * 2.f * kPi;
        // Rounds to get the row number back from v, since a product just below a whole number
        // would be cut to the row before.
        const int row = static_cast<int>(std::lround(v * rows));
        float phi;
        float centre;
        if (row <= rings) {
            phi = static_cast<float>(row) / rings * (kPi * 0.5f);
            centre = half;
        } else {
            // Row rings + 1 starts again at the equator, with the same normals as row rings but
            // around the lower centre, so the wall is straight.
            phi = kPi * 0.5f + static_cast<float>(row - rings - 1) / rings * (kPi * 0.5f);
            centre = -half;
        }
        const Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        return std::pair{n * radius + Vector3(0.f, centre, 0.f), n};
    });
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> MeshFactory::Quad(Vector2 size)
{
    Builder b;
    const Vector2 h = size * 0.5f;
    const Vector3 n(0, 0, -1);
    const uint32_t a = b.Vertex({-h.x, -h.y, 0}, n, {0, 0});
    const uint32_t c = b.Vertex({h.x, -h.y, 0}, n, {1, 0});
    const uint32_t d = b.Vertex({h.x, h.y, 0}, n, {1, 1});
    const uint32_t e = b.Vertex({-h.x, h.y, 0}, n, {0, 1});
    // This order faces +Z, against n, so Triangle swaps two corners.
    b.Triangle(a, c, d);
    b.Triangle(a, d, e);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> MeshFactory::Plane(Vector2 size)
{
    Builder b;
    const Vector2 h = size * 0.5f;
    const Vector3 n(0, 1, 0);
    const uint32_t a = b.Vertex({-h.x, 0, -h.y}, n, {0, 0});
    const uint32_t c = b.Vertex({h.x, 0, -h.y}, n, {1, 0});
    const uint32_t d = b.Vertex({h.x, 0, h.y}, n, {1, 1});
    const uint32_t e = b.Vertex({-h.x, 0, h.y}, n, {0, 1});
    // In this order the cross product points down, so Triangle swaps two corners to face the floor
    // up.
    b.Triangle(a, c, d);
    b.Triangle(a, d, e);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    // One ring is enough for a straight wall: v = 0 is the top edge at +h and v = 1 the bottom
    // edge at -h.
    Grid(b, segments, 1, [=](float u, float v) {
        const float theta = u * 2.f * kPi;
        const Vector3 n(std::cos(theta), 0.f, std::sin(theta));
        return std::pair{n * radius + Vector3(0.f, h - v * height, 0.f), n};
    });
    // The caps repeat the rim positions with normals along Y, which keeps the edge to the wall
    // sharp.
    for (float side : {1.f, -1.f}) {
        const Vector3 n(0.f, side, 0.f);
        const uint32_t centre = b.Vertex({0.f, side * h, 0.f}, n, {0.5f, 0.5f});
        std::vector<uint32_t> rim;
        // The rim holds segments + 1 points, so rim[s + 1] below also exists for the last slice.
        for (int s = 0; s <= segments; ++s) {
            const float theta = static_cast<float>(s) / segments * 2.f * kPi;
            // Maps the cap to a circle in the texture: angle 0 gives uv (1, 0.5) and a quarter
            // turn gives (0.5, 1).
            rim.push_back(b.Vertex({std::cos(theta) * radius, side * h, std::sin(theta) * radius}, n,
                                   {0.5f + std::cos(theta) * 0.5f, 0.5f + std::sin(theta) * 0.5f}));
        }
        for (int s = 0; s < segments; ++s) b.Triangle(centre, rim[s], rim[s + 1]);
    }
    return b.Build("Cylinder");
}

}  // namespace engine
