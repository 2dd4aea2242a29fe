/*
 * Estimates how far apart two surfaces lie by sampling points on one and finding the nearest point
 * on the other's triangles. The largest of these nearest distances counts. Both directions are
 * needed, because a part that exists on only one mesh shows up only when that mesh is the one
 * sampled. Distances stay squared until the final square root.
 */
#include "support/MeshDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace test {

namespace {

using engine::Vector3;

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c)
{
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.f && d2 <= 0.f) return a;
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3) return b;
    // vc, vb and va are unnormalised barycentric weights of c, b and a. One that is not positive
    // puts the projection on or beyond the opposite edge, and the dot products then tell whether
    // the closest point lies within that edge.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && d4 - d3 >= 0.f && d5 - d6 >= 0.f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

float FarthestFrom(Vector3 v, const engine::Mesh& to, float farthest)
{
    const auto& p = to.positions();
    const auto& idx = to.indices();
    float nearest = std::numeric_limits<float>::max();
    // Stops once this point can no longer raise the maximum: with farthest at 4, a triangle at
    // squared distance 3 ends the search.
    for (size_t i = 0; i + 2 < idx.size() && nearest > farthest; i += 3) {
        const Vector3 q = ClosestOnTriangle(v, p[idx[i]], p[idx[i + 1]], p[idx[i + 2]]);
        nearest = std::min(nearest, glm::dot(v - q, v - q));
    }
    return std::max(farthest, nearest);
}

// Over the corners, the edges' middles and the middles of `from`'s triangles (squared).
float Farthest(const engine::Mesh& from, const engine::Mesh& to)
{
    const auto& p = from.positions();
    const auto& idx = from.indices();
    float farthest = 0.f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        for (const Vector3 v : {a, (a + b) * 0.5f, (a + c) * 0.5f, (a + b + c) / 3.f})
            farthest = FarthestFrom(v, to, farthest);
    }
    return farthest;
}

}  // namespace

float MeshDistance(const engine::Mesh& a, const engine::Mesh& b)
{
    return std::sqrt(std::max(Farthest(a, b), Farthest(b, a)));
}

}  // namespace test
