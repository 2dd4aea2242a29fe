#include <gtest/gtest.h>

#include <algorithm>

#include "content/levels/PropMeshes.h"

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
