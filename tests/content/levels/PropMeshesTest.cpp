#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "content/levels/PropMeshes.h"
#include "support/MeshDistance.h"

using content::PropKind;
using content::PropMeshes;
using engine::Vector3;

TEST(PropMeshesTest, ColourAndSizeChooseTheProp)
{
    struct Case {
        const char* color;
        Vector3 size;
        PropKind kind;
    };
    const Case cases[] = {
        {"wood", {1.f, 1.f, 1.f}, PropKind::Crate},      {"wood", {3.f, 0.8f, 1.5f}, PropKind::Table},
        {"wood", {1.5f, 2.2f, 3.f}, PropKind::Shelf},    {"shelf", {4.f, 2.f, 0.6f}, PropKind::Shelf},
        {"shelf", {2.f, 0.9f, 0.6f}, PropKind::Cabinet}, {"steel", {3.f, 2.f, 0.5f}, PropKind::Lockers},
        {"hedge", {6.f, 1.5f, 1.f}, PropKind::Hedge},    {"glass", {1.f, 1.4f, 1.f}, PropKind::Display},
        {"white", {1.4f, 0.8f, 2.6f}, PropKind::Bed},    {"teal", {5.f, 1.f, 1.2f}, PropKind::Sofa},
        {"red", {2.f, 1.4f, 4.2f}, PropKind::Car},       {"blue", {6.f, 2.4f, 2.5f}, PropKind::Container},
        {"green", {1.2f, 1.f, 1.2f}, PropKind::Plant},   {"stone", {0.8f, 2.5f, 0.8f}, PropKind::Pillar},
        {"stone", {2.5f, 0.8f, 2.5f}, PropKind::Block},  {"gold", {3.f, 1.f, 3.f}, PropKind::Block},
        {"", {1.f, 1.f, 1.f}, PropKind::Block},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropMeshes::KindOf(c.color, c.size), c.kind)
            << c.color << " " << c.size.x << "x" << c.size.y;
}

// Each prop stays inside its block's unit cube (so it never pokes through the collider it stands for),
// stands on the block's floor, and shows the block's colour.
TEST(PropMeshesTest, EveryPropFillsItsBlockAndWearsItsColour)
{
    const engine::Color color{0.25f, 0.7f, 0.3f, 1.f};  // green, as plants are
    const Vector3 size{2.4f, 1.5f, 4.f};
    for (int k = static_cast<int>(PropKind::Crate); k <= static_cast<int>(PropKind::Container); ++k) {
        const auto mesh = PropMeshes::Build(static_cast<PropKind>(k), size, color);
        ASSERT_NE(mesh, nullptr) << k;
        ASSERT_GT(mesh->triangleCount(), 0u) << k;
        EXPECT_GE(mesh->boundsMin().y, -0.5f - 1e-4f) << k;
        EXPECT_NEAR(mesh->boundsMin().y, -0.5f, 0.02f) << k;
        for (int axis = 0; axis < 3; ++axis) {
            // Trims and handles stand out a centimetre or two at most.
            EXPECT_LE(mesh->boundsMax()[axis], 0.5f + 0.03f) << k << " axis " << axis;
            EXPECT_GE(mesh->boundsMin()[axis], -0.5f - 0.03f) << k << " axis " << axis;
        }
        EXPECT_NE(std::find(mesh->colors().begin(), mesh->colors().end(), color), mesh->colors().end()) << k;
    }
    EXPECT_EQ(PropMeshes::Build(PropKind::Block, size, color), nullptr);
}

// A shadow's stand-in (fewer round segments) is cheaper for round props and casts the same shape to
// within a shadow texel (about 5 cm): its box matches the prop's.
TEST(PropMeshesTest, AShadowStandInIsCheaperAndKeepsTheOutlineOfTheProp)
{
    const engine::Color color{0.25f, 0.7f, 0.3f, 1.f};
    const Vector3 size{2.4f, 1.5f, 4.f};
    for (int k = static_cast<int>(PropKind::Crate); k <= static_cast<int>(PropKind::Container); ++k) {
        const auto kind = static_cast<PropKind>(k);
        const auto mesh = PropMeshes::Build(kind, size, color);
        float shift = -1.f;
        const auto standIn = PropMeshes::Build(kind, size, color, 0.7f, &shift);
        ASSERT_NE(standIn, nullptr) << k;
        const bool round = kind == PropKind::Hedge || kind == PropKind::Plant || kind == PropKind::Pillar;
        if (round) {
            EXPECT_LT(standIn->triangleCount(), mesh->triangleCount() * 4 / 5) << k;
            // Far off the stand-in is drawn where this shift is under a pixel: it must bound how far
            // the two outlines really lie apart, in metres (every part whole: what is left out inside
            // other parts is not seen, and differs between the two).
            engine::Mesh full("full"), coarse("coarse");
            full.Append(*PropMeshes::Build(kind, size, color, 1.f, nullptr, true),
                        glm::scale(engine::Matrix4(1.f), size));
            coarse.Append(*PropMeshes::Build(kind, size, color, 0.7f, nullptr, true),
                          glm::scale(engine::Matrix4(1.f), size));
            const float apart = test::MeshDistance(full, coarse);
            EXPECT_GT(apart, 0.f) << k;
            EXPECT_LE(apart, shift * 1.02f) << k;
            EXPECT_GE(apart, shift * 0.5f) << k << ": the shift is far too cautious";
        } else {
            EXPECT_EQ(standIn->triangleCount(), mesh->triangleCount()) << k;
            EXPECT_EQ(shift, 0.f) << k;
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(standIn->boundsMin()[axis] * size[axis], mesh->boundsMin()[axis] * size[axis], 0.05f)
                << k << " axis " << axis;
            EXPECT_NEAR(standIn->boundsMax()[axis] * size[axis], mesh->boundsMax()[axis] * size[axis], 0.05f)
                << k << " axis " << axis;
        }
    }
}

namespace {

// The nearest hit of a ray on the mesh's triangles from either side (Moller-Trumbore); -1: none.
float NearestHit(const engine::Mesh& mesh, Vector3 from, Vector3 dir)
{
    const auto& p = mesh.positions();
    const auto& idx = mesh.indices();
    float nearest = -1.f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 a = p[idx[i]], e1 = p[idx[i + 1]] - a, e2 = p[idx[i + 2]] - a;
        const Vector3 h = glm::cross(dir, e2);
        const float det = glm::dot(e1, h);
        if (std::abs(det) < 1e-9f) continue;
        const Vector3 s = from - a;
        const float u = glm::dot(s, h) / det;
        if (u < 0.f || u > 1.f) continue;
        const Vector3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det;
        if (v < 0.f || u + v > 1.f) continue;
        const float t = glm::dot(e2, q) / det;
        if (t > 0.f && (nearest < 0.f || t < nearest)) nearest = t;
    }
    return nearest;
}

}  // namespace

// Faces wholly inside another part of a prop are left out: no ray from outside may tell, at any
// point of any kind.
TEST(PropMeshesTest, FacesHiddenInsideOtherPartsAreLeftOutWithoutAPixelOfDifference)
{
    const engine::Color color{0.3f, 0.6f, 0.3f, 1.f};
    size_t wholeTriangles = 0, seenTriangles = 0;
    for (const Vector3 size : {Vector3{2.4f, 1.5f, 4.f}, Vector3{1.2f, 1.2f, 1.2f}}) {
        for (int k = static_cast<int>(PropKind::Crate); k <= static_cast<int>(PropKind::Container); ++k) {
            const auto kind = static_cast<PropKind>(k);
            engine::Mesh whole("whole"), seen("seen");
            whole.Append(*PropMeshes::Build(kind, size, color, 1.f, nullptr, true),
                         glm::scale(engine::Matrix4(1.f), size));
            seen.Append(*PropMeshes::Build(kind, size, color), glm::scale(engine::Matrix4(1.f), size));
            wholeTriangles += whole.triangleCount();
            seenTriangles += seen.triangleCount();
            // Rays from every side through points spread over the block.
            constexpr int kRays = 2000;
            for (int i = 0; i < kRays; ++i) {
                const float z = 1.f - 2.f * (static_cast<float>(i) + 0.5f) / kRays;
                const float a = 2.39996f * static_cast<float>(i);
                const Vector3 dir(std::sqrt(1.f - z * z) * std::cos(a), z,
                                  std::sqrt(1.f - z * z) * std::sin(a));
                const Vector3 at = (Vector3(std::fmod(0.618f * i, 1.f), std::fmod(0.414f * i, 1.f),
                                            std::fmod(0.732f * i, 1.f)) -
                                    Vector3(0.5f)) *
                                   size;
                const Vector3 from = at - dir * 10.f;
                const float expected = NearestHit(whole, from, dir);
                const float got = NearestHit(seen, from, dir);
                ASSERT_EQ(got < 0.f, expected < 0.f) << "kind " << k << " ray " << i;
                if (expected >= 0.f) ASSERT_NEAR(got, expected, 1e-4f) << "kind " << k << " ray " << i;
            }
        }
    }
    // Hedges and plants are mostly overlapping balls: a real share of the faces goes.
    EXPECT_LT(seenTriangles * 10, wholeTriangles * 9);
}

// Two faces of different colours in one plane, facing one way and overlapping, flicker in turn as the
// camera moves (the depth test cannot choose between them): no point of a prop may lie on two such.
TEST(PropMeshesTest, NoTwoFacesOfAPropLieOnTopOfEachOther)
{
    const engine::Color color{0.6f, 0.4f, 0.2f, 1.f};
    for (const Vector3 size : {Vector3{2.4f, 1.5f, 4.f}, Vector3{1.5f, 1.5f, 1.5f}}) {
        for (int k = static_cast<int>(PropKind::Crate); k <= static_cast<int>(PropKind::Container); ++k) {
            const auto mesh = PropMeshes::Build(static_cast<PropKind>(k), size, color);
            ASSERT_NE(mesh, nullptr);
            // In metres: the block's scale stretches the unit cube back to its size.
            std::vector<Vector3> p(mesh->positions().begin(), mesh->positions().end());
            for (Vector3& v : p) v *= size;
            struct Face {
                int axis;
                float plane;
                Vector3 a, b, c;
                engine::Color color;
            };
            std::map<std::tuple<int, int, long>, std::vector<Face>> planes;  // axis, facing, plane (mm)
            const auto& index = mesh->indices();
            for (size_t t = 0; t + 2 < index.size(); t += 3) {
                const Vector3 a = p[index[t]], b = p[index[t + 1]], c = p[index[t + 2]];
                const Vector3 n = glm::cross(b - a, c - a);
                const float area = glm::length(n);
                if (area < 1e-8f) continue;
                for (int axis = 0; axis < 3; ++axis) {
                    if (std::abs(n[axis]) < area * 0.9999f) continue;
                    const long key = std::lround(a[axis] * 1000.f);
                    planes[{axis, n[axis] > 0.f ? 1 : -1, key}].push_back(
                        {axis, a[axis], a, b, c, mesh->colors()[index[t]]});
                }
            }
            int overlaps = 0;
            for (const auto& [key, faces] : planes) {
                // Bottoms rest on the floor, out of sight.
                if (std::get<0>(key) == 1 && std::get<1>(key) < 0 &&
                    std::get<2>(key) == std::lround(-500.f * size.y))
                    continue;
                const int u = (std::get<0>(key) + 1) % 3, v = (std::get<0>(key) + 2) % 3;
                const auto inside = [&](const Face& f, float x, float y) {
                    const auto side = [&](Vector3 p0, Vector3 p1) {
                        return (p1[u] - p0[u]) * (y - p0[v]) - (p1[v] - p0[v]) * (x - p0[u]);
                    };
                    const float s0 = side(f.a, f.b), s1 = side(f.b, f.c), s2 = side(f.c, f.a);
                    return (s0 > 0.f && s1 > 0.f && s2 > 0.f) || (s0 < 0.f && s1 < 0.f && s2 < 0.f);
                };
                const auto low = [&](const Face& f, int w) { return std::min({f.a[w], f.b[w], f.c[w]}); };
                const auto high = [&](const Face& f, int w) { return std::max({f.a[w], f.b[w], f.c[w]}); };
                for (size_t i = 0; i < faces.size(); ++i) {
                    for (size_t j = i + 1; j < faces.size(); ++j) {
                        const Face &f = faces[i], &g = faces[j];
                        // Alike faces may overlap: whichever wins, the pixel is the same.
                        if (f.color == g.color) continue;
                        const float x0 = std::max(low(f, u), low(g, u)),
                                    x1 = std::min(high(f, u), high(g, u));
                        const float y0 = std::max(low(f, v), low(g, v)),
                                    y1 = std::min(high(f, v), high(g, v));
                        // Samples off any round number, so that none sits on an edge two triangles share.
                        constexpr float kStep = 0.0073f;
                        for (float x = x0 + 0.00117f; x < x1; x += kStep)
                            for (float y = y0 + 0.00231f; y < y1; y += kStep)
                                if (inside(f, x, y) && inside(g, x, y)) {
                                    ++overlaps;
                                    ADD_FAILURE() << "prop " << k << ": axis " << std::get<0>(key)
                                                  << " facing " << std::get<1>(key) << " at "
                                                  << std::get<2>(key) << " mm, (" << x << ", " << y << ")";
                                    x = x1;
                                    break;
                                }
                    }
                }
            }
            EXPECT_EQ(overlaps, 0) << "prop " << k << " at " << size.x << " x " << size.y << " x " << size.z;
        }
    }
}
