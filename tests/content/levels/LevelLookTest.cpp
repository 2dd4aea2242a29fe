/*
 * Checks how levels look: the palette's colours and names, the floor theme of each shipped map,
 * and one built scene in full. The link between them is colour: a map stores plain colours, and
 * the palette turns them back into names to choose themes and block kinds. The last test therefore
 * reads the school map from its file as well as loading its scene, and compares the built
 * materials, meshes and light with the data and the theme.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/DataCatalogues.h"
#include "content/LevelScenes.h"
#include "content/levels/LevelMap.h"
#include "content/levels/LevelPalette.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/HeadlessWorld.h"

namespace {

using content::LevelPalette;

// Block kinds are matched back from their colours, so every palette colour must name itself.
TEST(LevelLookTest, EveryPaletteColourNamesItselfAndUnknownFloorsGetThePlainTheme)
{
    // If two names shared a colour, NameOf could return just one of them and the other would fail
    // here.
    for (const std::string_view name : LevelPalette::Names()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(LevelPalette::NameOf(*LevelPalette::Find(name)), name);
    }
    EXPECT_FALSE(LevelPalette::NameOf(engine::Color(0.123f)).has_value());
    // The theme lookup falls back to "floor" for a name it does not know, so callers need no
    // failure path.
    EXPECT_EQ(LevelPalette::Theme("lava").name, "floor");
}

// A map whose floor has no theme of its own would silently look like every other one.
TEST(LevelLookTest, EveryShippedMapHasAThemeOfItsOwnFloor)
{
    for (const std::string_view scene : content::LevelSceneNames()) {
        SCOPED_TRACE(std::string(scene));
        std::string error;
        const auto map = content::LevelMap::LoadFromFile(
            content::LevelMapFile(scene, content::ContentDirectory()), &error);
        ASSERT_TRUE(map) << error;
        const auto floor = LevelPalette::NameOf(map->floorColor);
        ASSERT_TRUE(floor.has_value());
        // A floor without a theme would come back as the fallback, whose name differs from the
        // floor's own.
        EXPECT_EQ(LevelPalette::Theme(*floor).name, *floor);
    }
}

TEST(LevelLookTest, TheBuiltLevelWearsItsThemeAndSetsTheLight)
{
    // The world has to exist before the scene is loaded, as the loading advances with its steps.
    tavrin::test::HeadlessWorld world;
    std::string error;
    const auto map = content::LevelMap::LoadFromFile(
        content::LevelMapFile("Map_School", content::ContentDirectory()), &error);
    ASSERT_TRUE(map) << error;
    content::RegisterLevelScenes();
    const auto load = engine::SceneManager::LoadSceneAsync("Map_School");
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return load->isDone(); }, 10));
    ASSERT_NE(world.Find("Map_School"), nullptr);
    engine::GameObject& root = *world.Find("Map_School");
    const content::LevelTheme& theme = LevelPalette::Theme("tile");
    // Reports a missing object as a failure and returns null, so callers assert on the result
    // before using it.
    auto material = [&](const char* path) {
        engine::Transform* object = root.transform().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial() : nullptr;
    };

    const auto floor = material("Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetInt("_Pattern"), static_cast<int>(theme.floorPattern));
    EXPECT_EQ(floor->GetInt("_CastShadows"), 0);  // the floor only receives
    const auto land = material("Surroundings");
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetInt("_CastShadows"), 0);
    // A plain wall takes the theme's wall; other blocks keep their colour, as a plain block's material
    // or in a prop's vertices.
    ASSERT_EQ(LevelPalette::NameOf(map->walls[0].color), std::optional<std::string_view>("wall"));
    // Blocks are named by their index in the map's list, so this is the object built from
    // walls[0], checked above to have the plain wall colour.
    const auto plain = material("Walls/0");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->color(), theme.wall);
    EXPECT_GT(plain->GetFloat("_Edge"), 0.f);
    EXPECT_EQ(plain->GetInt("_Cutaway"), 1);
    int props = 0;
    for (size_t i = 0; i < map->obstacles.size(); ++i) {
        const std::string path = "Obstacles/" + std::to_string(i);
        const engine::GameObject& block = root.transform().Find(path)->gameObject();
        const auto& mesh = *block.GetComponent<engine::MeshFilter>()->mesh();
        const engine::Color color = map->obstacles[i].color;
        // No vertex colours means a plain block, whose colour sits in the material. A prop carries
        // its colours in the vertices instead.
        if (mesh.colors().empty()) {
            EXPECT_EQ(material(path.c_str())->color(), color) << path;
            continue;
        }
        ++props;
        // A white material leaves the vertex colours as they are, since multiplying by 1 changes
        // nothing.
        EXPECT_EQ(material(path.c_str())->color(), engine::Color(1.f)) << path;
        // The map's colour must appear exactly among the vertices; a prop may have other colours
        // beside it.
        EXPECT_NE(std::find(mesh.colors().begin(), mesh.colors().end(), color), mesh.colors().end()) << path;
    }
    // Makes sure the prop branch ran at least once; a map of plain blocks alone would skip it.
    EXPECT_GT(props, 0);

    const engine::LightSettings& light = world.world().Subsystem<engine::RenderSystem>().light();
    // Fog in the sky's colour lets distant geometry fade into the background without a visible
    // edge.
    EXPECT_EQ(light.fogColor, theme.sky);
    EXPECT_NEAR(glm::length(light.direction), 1.f, 1e-5f);
    // Fog is blended over the distance between the two, so the range must not be empty or
    // reversed.
    EXPECT_GT(light.fogEnd, light.fogStart);
}

}  // namespace
