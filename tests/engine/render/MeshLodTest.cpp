#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshLod.h"
#include "engine/render/RenderBackend.h"

using engine::DrawItem;
using engine::Matrix4;
using engine::Mesh;
using engine::MeshLod;
using engine::Vector3;

// A metre at 10 m before a 60-degree camera spans 83 pixels of a 960-pixel target: the stand-in
// for 90 pixels a metre is drawn there, the one for 40 further off, the mesh itself nearer or on a
// sharper target.
TEST(MeshLodTest, TheCoarsestStandInThatKeepsTheOutlineIsDrawn)
{
    const auto full = std::make_shared<Mesh>("full");
    const std::vector<MeshLod> lods = {{std::make_shared<Mesh>("far"), 90.f},
                                       {std::make_shared<Mesh>("farther"), 40.f}};
    const Matrix4 perspective = glm::perspective(glm::radians(60.f), 0.5625f, 0.1f, 200.f);
    const Matrix4 orthographic = glm::ortho(-5.f, 5.f, -8.f, 8.f, 0.1f, 100.f);
    struct Case {
        const char* what;
        const Matrix4& projection;
        int height;
        float depth, scale;
        const char* drawn;
    };
    const Case cases[] = {
        {"near", perspective, 960, 5.f, 1.f, "full"},
        {"mid", perspective, 960, 10.f, 1.f, "far"},
        {"far", perspective, 960, 30.f, 1.f, "farther"},
        {"mid on a target twice as tall", perspective, 1920, 10.f, 1.f, "full"},
        {"mid, the model twice its size", perspective, 960, 10.f, 2.f, "full"},
        {"orthographic: 60 pixels a metre at any depth", orthographic, 960, 50.f, 1.f, "far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem item;
        item.mesh = full.get();
        item.lods = lods.data();
        item.lodCount = static_cast<int>(lods.size());
        item.model = glm::translate(Matrix4(1.f), Vector3(1.f, 0.f, -c.depth)) *
                     glm::scale(Matrix4(1.f), Vector3(c.scale));
        const float focal = c.projection[1][1] * 0.5f * static_cast<float>(c.height);
        EXPECT_EQ(engine::MeshForDetail(item, engine::PixelsPerMetre(item, c.projection, focal))->name(),
                  c.drawn);
    }
    // Without stand-ins, the mesh itself.
    DrawItem plain;
    plain.mesh = full.get();
    EXPECT_EQ(engine::MeshForDetail(plain, 1.f), full.get());
}
