#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

// Dropping the unused vertices keeps every triangle's corners and what they carry.
TEST(MeshTest, DroppingUnusedVerticesKeepsTheTrianglesAsTheyWere)
{
    const auto part = MeshFactory::Cube();
    Mesh mesh;
    mesh.Append(*part, Matrix4(1.f), Color(1.f, 0.f, 0.f, 1.f), 1);
    mesh.Append(*part, glm::translate(Matrix4(1.f), Vector3(3.f, 0.f, 0.f)), Color(0.f, 0.f, 1.f, 1.f), 2);
    // Keep only the second cube's last two triangles, the other way round.
    const std::vector<uint32_t> all = mesh.indices();
    std::vector<uint32_t> kept(all.end() - 3, all.end());
    kept.insert(kept.end(), all.end() - 6, all.end() - 3);
    mesh.SetIndices(kept);
    const Mesh before = mesh;
    mesh.DropUnusedVertices();

    ASSERT_EQ(mesh.triangleCount(), 2u);
    EXPECT_LE(mesh.vertexCount(), 6u);
    EXPECT_EQ(mesh.normals().size(), mesh.vertexCount());
    EXPECT_EQ(mesh.uvs().size(), mesh.vertexCount());
    EXPECT_EQ(mesh.colors().size(), mesh.vertexCount());
    EXPECT_EQ(mesh.bones().size(), mesh.vertexCount());
    for (size_t i = 0; i < kept.size(); ++i) {
        const uint32_t was = before.indices()[i], is = mesh.indices()[i];
        EXPECT_EQ(mesh.positions()[is], before.positions()[was]) << i;
        EXPECT_EQ(mesh.normals()[is], before.normals()[was]) << i;
        EXPECT_EQ(mesh.uvs()[is], before.uvs()[was]) << i;
        EXPECT_EQ(mesh.colors()[is], before.colors()[was]) << i;
        EXPECT_EQ(mesh.bones()[is], 2) << i;
    }
    // The bounds follow what is left.
    EXPECT_GE(mesh.boundsMin().x, 2.4f);
    EXPECT_NE(mesh.version(), before.version());

    // With every vertex in use nothing changes, whatever order the triangles take them in.
    Mesh whole;
    whole.Append(*part);
    std::vector<uint32_t> reversed(whole.indices().rbegin(), whole.indices().rend());
    whole.SetIndices(reversed);
    const Mesh same = whole;
    whole.DropUnusedVertices();
    EXPECT_EQ(whole.indices(), same.indices());
    EXPECT_EQ(whole.positions(), same.positions());
    EXPECT_EQ(whole.version(), same.version());
}

// A mesh built from parts: colours and bones must stay parallel to the positions whichever parts
// carry them, or a backend would read one part's bone for another's vertex.
TEST(MeshTest, AppendedPartsKeepColoursAndBonesParallel)
{
    const auto part = MeshFactory::Cube();
    const size_t n = part->vertexCount();
    Mesh mesh;
    mesh.Append(*part);  // no colours, no bones
    EXPECT_TRUE(mesh.colors().empty());
    EXPECT_TRUE(mesh.bones().empty());

    const Color red(1.f, 0.f, 0.f, 1.f);
    mesh.Append(*part, glm::translate(Matrix4(1.f), Vector3(2.f, 0.f, 0.f)), red, 3);
    mesh.Append(*part, Matrix4(1.f), Color(1.f), 99);  // past the last bone: clamped

    Mesh boned;
    boned.Append(mesh);  // the plain form keeps what the other mesh carries
    for (const Mesh* m : {&mesh, &boned}) {
        ASSERT_EQ(m->colors().size(), 3 * n);
        ASSERT_EQ(m->bones().size(), 3 * n);
        EXPECT_EQ(m->colors()[0], Color(1.f));
        EXPECT_EQ(m->bones()[0], 0);
        EXPECT_EQ(m->colors()[n], red);
        EXPECT_EQ(m->bones()[n], 3);
        EXPECT_EQ(m->bones()[2 * n], Mesh::kMaxBones - 1);
        EXPECT_FLOAT_EQ(m->positions()[n].x, part->positions()[0].x + 2.f);
    }

    std::vector<uint8_t> bones(mesh.vertexCount(), 200);
    mesh.SetBones(std::move(bones));
    EXPECT_EQ(mesh.bones().back(), Mesh::kMaxBones - 1);
}

}  // namespace
