#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

using namespace engine;

namespace {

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
