/*
 * Tests reading level files: a valid level with its defaults, a table of broken levels with their
 * exact messages, a raised floor checked on a baked navigation mesh, and files that cannot be read
 * or parsed. Most cases begin with the same small level and change one thing in its JSON. Parse
 * takes text plus a name to put in front of errors, while LoadFromFile reports the file's path.
 * The messages are compared whole, so rewording one in the parser means changing it here too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelMap.h"
#include "content/levels/LevelPalette.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"
#include "support/HeadlessWorld.h"

namespace {

using content::LevelMap;
using nlohmann::json;

// A small valid level; each bad case below breaks one thing in it.
json SmallLevel()
{
    // Several fields are left out on purpose to reach their defaults: the floor and wall colours,
    // the box size, the play camera's rotation, the platforms and the navigation settings. The bad
    // cases address records by index, so adding or reordering entries here can change what they
    // break and the message they expect.
    return json::parse(R"({
        "size": [20, 20],
        "walls": [{"position": [0, 1, 5], "size": [4, 2, 0.5]}],
        "obstacles": [{"position": [5, 0.5, 0], "size": [2, 1, 2], "rotation": [0, 45, 0], "color": "shelf"}],
        "boxes": [{"position": [-5, 0.5, 0]}],
        "spawns": {"player": [0, 0, -5], "hiders": [[3, 0, 3], [5.9, 0, 0.9]], "seekers": [[-3, 0, 3]]},
        "coins": [[0, 0, 0], [-5, 0, 0]],
        "keys": [[6, 0, 6]],
        "cameras": {"overview": {"position": [0, 20, -15], "rotation": [60, 0, 0]},
                    "play": {"position": [0, 8, -10]}}
    })");
}

TEST(LevelMapTest, ReadsEveryFieldAndFillsTheDefaults)
{
    std::string error;
    const auto map = LevelMap::Parse(SmallLevel().dump(), "small.json", &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->size, engine::Vector2(20.f, 20.f));
    EXPECT_EQ(map->floorColor, *content::LevelPalette::Find("floor"));
    ASSERT_EQ(map->walls.size(), 1u);
    EXPECT_EQ(map->walls[0].size, engine::Vector3(4.f, 2.f, 0.5f));
    EXPECT_EQ(map->walls[0].color, *content::LevelPalette::Find("wall"));
    ASSERT_EQ(map->obstacles.size(), 1u);
    // The turn decides whether the second hider is valid. It stands 0.9 from the centre in both x
    // and z, within the unrotated half size of 1. Turned by 45 degrees, that offset becomes about
    // 1.27 along one side's axis, which is outside.
    EXPECT_EQ(map->obstacles[0].rotation, engine::Vector3(0.f, 45.f, 0.f));
    EXPECT_EQ(map->obstacles[0].color, *content::LevelPalette::Find("shelf"));
    ASSERT_EQ(map->boxes.size(), 1u);
    EXPECT_EQ(map->boxes[0].size, engine::Vector3(1.f));
    EXPECT_EQ(map->playerSpawn, engine::Vector3(0.f, 0.f, -5.f));
    // (5.9, 0.9) is inside the obstacle's unrotated square but outside the turned one.
    EXPECT_EQ(map->hiderSpawns.size(), 2u);
    EXPECT_EQ(map->seekerSpawns.size(), 1u);
    // A coin may sit under a breakable box: breaking it reveals the coin.
    EXPECT_EQ(map->coinPoints.size(), 2u);
    EXPECT_EQ(map->keyPoints.size(), 1u);
    EXPECT_EQ(map->overview.rotation, engine::Vector3(60.f, 0.f, 0.f));
    EXPECT_EQ(map->play.rotation, engine::Vector3(0.f));

    // Compared with the engine's own defaults rather than fixed numbers, so the test still holds
    // if those change.
    const engine::NavMeshBuildSettings defaults;
    EXPECT_EQ(map->navigation.agentRadius, defaults.agentRadius);
    EXPECT_EQ(map->navigation.cellSize, defaults.cellSize);

    json custom = SmallLevel();
    // The JSON library turns a braced list of string and value pairs into an object. Just two
    // settings are given, so the agent height checked below must keep its default.
    custom["navigation"] = {{"agentRadius", 0.4}, {"cellSize", 0.2}};
    const auto tuned = LevelMap::Parse(custom.dump(), "small.json", &error);
    ASSERT_TRUE(tuned) << error;
    EXPECT_FLOAT_EQ(tuned->navigation.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(tuned->navigation.cellSize, 0.2f);
    EXPECT_EQ(tuned->navigation.agentHeight, defaults.agentHeight);
}

// The label in what is printed when a case fails. breakIt edits a level in place, and message is
// the whole error after the file name.
struct BadLevel {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* message;
};

TEST(LevelMapTest, BadFilesNameTheRecordAndTheField)
{
    // The limits follow from the small level. Its floor is 20 by 20, so x and z reach 10 either
    // way and the diagonal is the root of 800, or 28.2843. Boxes must lie between -1 and 20 in
    // height, so none can be taller than 21. A box of the default size 1 at height 500 spans 499.5
    // to 500.5, and the obstacle of height 1 at -5 spans -5.5 to -4.5.
    const BadLevel cases[] = {
        {"not an object",
         [](json& j) {
             j = json::array({1, 2});
         },
         "expected an object, got array"},
        {"no size", [](json& j) { j.erase("size"); }, "size: missing, expected [x, z]"},
        {"size of a wrong type", [](json& j) { j["size"] = "big"; },
         "size: expected a list of 2 numbers [x, z], got string"},
        {"negative floor size", [](json& j) { j["size"][1] = -1; }, "size[1]: expected a number > 0, got -1"},
        {"flat wall", [](json& j) { j["walls"][0]["size"][1] = 0; },
         "walls[0].size[1]: expected a number > 0, got 0"},
        {"wall without a position", [](json& j) { j["walls"][0].erase("position"); },
         "walls[0].position: missing, expected [x, y, z]"},
        {"rotation as text", [](json& j) { j["obstacles"][0]["rotation"][1] = "45"; },
         "obstacles[0].rotation[1]: expected a number, got string"},
        {"far-off number", [](json& j) { j["walls"][0]["position"][0] = 5e7; },
         "walls[0].position[0]: expected a number between -1e6 and 1e6, got 5e+07"},
        // Geometry the floor cannot hold: it would bake no navigation mesh, or one nobody can reach.
        {"wall a million units away", [](json& j) { j["walls"][0]["position"][0] = 1e6; },
         "walls[0].position: the centre is outside the floor (x within +-10, z within +-10)"},
        {"wall a million units tall", [](json& j) { j["walls"][0]["size"][1] = 1e6; },
         "walls[0].size[1]: expected at most 21, got 1e+06"},
        {"wall longer than the floor's diagonal", [](json& j) { j["walls"][0]["size"][0] = 100; },
         "walls[0].size[0]: expected at most the floor's diagonal 28.2843, got 100"},
        {"box floating high up", [](json& j) { j["boxes"][0]["position"][1] = 500; },
         "boxes[0].position[1]: expected the box between -1 and 20 in height, got its bottom at 499.5 and "
         "its "
         "top at 500.5"},
        {"obstacle sunk through the floor", [](json& j) { j["obstacles"][0]["position"][1] = -5; },
         "obstacles[0].position[1]: expected the box between -1 and 20 in height, got its bottom at -5.5 and "
         "its top at -4.5"},
        {"floor past a playable size", [](json& j) { j["size"][0] = 5000; },
         "size[0]: expected at most 200, got 5000"},
        {"coin in the sky",
         [](json& j) {
             // Points obey the same height band as boxes, from -1 to 20.
             j["coins"][0] = {0, 100, 0};
         },
         "coins[0][1]: expected a height in [-1, 20], got 100"},
        {"navigation grid too fine for the floor",
         [](json& j) {
             // A 20 unit floor at 0.005 would need 4000 cells along each side, against 2000 at the
             // smallest size accepted here.
             j["navigation"] = {{"cellSize", 0.005}};
         },
         "navigation.cellSize: expected at least 0.01 for a floor of this size, got 0.005"},
        {"navigation cell height too fine",
         [](json& j) {
             j["navigation"] = {{"cellHeight", 0.001}};
         },
         "navigation.cellHeight: expected at least 0.01, got 0.001"},
        {"agents wider than a room",
         [](json& j) {
             // The radius has an upper bound of its own; the zero radius case further down covers
             // the lower one.
             j["navigation"] = {{"agentRadius", 50}};
         },
         "navigation.agentRadius: expected at most 5, got 50"},
        {"long colour name quoted short", [](json& j) { j["walls"][0]["color"] = std::string(1000, 'p'); },
         "walls[0].color: unknown colour \"pppppppppppppppppppppppppppppppppppppppp...\" (1000 characters)"},
        {"box that is a list",
         [](json& j) {
             j["boxes"][0] = json::array({1, 2, 3});
         },
         "boxes[0]: expected an object, got array"},
        {"no walls list", [](json& j) { j.erase("walls"); }, "walls: missing, expected a list of boxes"},
        {"unknown colour", [](json& j) { j["walls"][0]["color"] = "pinky"; },
         "walls[0].color: unknown colour \"pinky\""},
        {"hider in a wall",
         [](json& j) {
             // The wall is centred on (0, 5) and measures 4 by 0.5, so it covers x from -2 to 2
             // and z from 4.75 to 5.25, and the point (1, 5) is inside.
             j["spawns"]["hiders"][0] = {1, 0, 5};
         },
         "spawns.hiders[0]: inside walls[0]"},
        {"seeker in a turned obstacle",
         [](json& j) {
             // The opposite of the valid hider near the same obstacle. This point is 1.2 from the
             // centre along x, outside the unrotated half size of 1, but the turned square reaches
             // about 1.414 in that direction.
             j["spawns"]["seekers"][0] = {6.2, 0, 0};
         },
         "spawns.seekers[0]: inside obstacles[0]"},
        {"player in a breakable box",
         [](json& j) {
             // The valid level has a coin at this very spot. Coins may lie under a breakable box,
             // characters may not start inside one.
             j["spawns"]["player"] = {-5, 0, 0};
         },
         "spawns.player: inside boxes[0]"},
        {"key off the floor",
         [](json& j) {
             // The floor ends at x = 10, so 11 is just past the edge.
             j["keys"][0] = {11, 0, 0};
         },
         "keys[0]: outside the floor (x within +-10, z within +-10)"},
        {"hiders as an object", [](json& j) { j["spawns"]["hiders"] = json::object(); },
         "spawns.hiders: expected a list of points [x, y, z], got object"},
        {"short coin point",
         [](json& j) {
             // The first coin stays valid, so the message has to carry the index of the second.
             j["coins"][1] = {1, 2};
         },
         "coins[1]: expected a list of 3 numbers [x, y, z], got a list of 2"},
        {"no play camera", [](json& j) { j["cameras"].erase("play"); },
         "cameras.play: missing, expected a camera target"},
        {"zero agent radius",
         [](json& j) {
             j["navigation"] = {{"agentRadius", 0}};
         },
         "navigation.agentRadius: expected a number > 0, got 0"},
        {"hider inside a raised floor",
         [](json& j) {
             // This platform fills heights 0 to 1.5, so a hider at height 0 is inside it. The same
             // place at height 1.5 would be on top, which the raised floor test accepts.
             j["platforms"] = json::parse(R"([{"position": [-7, 0.75, 6], "size": [5, 1.5, 6]}])");
             j["spawns"]["hiders"][0] = {-7, 0, 6};
         },
         "spawns.hiders[0]: inside platforms[0]"},
        {"platform without a size",
         [](json& j) { j["platforms"] = json::parse(R"([{"position": [-7, 0.75, 6]}])"); },
         "platforms[0].size: missing, expected [x, y, z]"},
        {"vertical slope",
         [](json& j) {
             // The range excludes its upper end, so 90 itself is the smallest value that is too
             // steep.
             j["navigation"] = {{"agentMaxSlope", 90}};
         },
         "navigation.agentMaxSlope: expected degrees in [0, 90), got 90"},
    };
    // Each case gets a fresh level, so one break cannot hide or cause another. The checks are not
    // fatal, and a single run shows all the cases that fail.
    for (const BadLevel& bad : cases) {
        json level = SmallLevel();
        bad.breakIt(level);
        std::string error;
        EXPECT_FALSE(LevelMap::Parse(level.dump(), "bad.json", &error)) << bad.what;
        EXPECT_EQ(error, std::string("bad.json: ") + bad.message) << bad.what;
    }
}

// A raised floor (x in [-9.5, -4.5], z in [3, 9], top at 1.5) with a ramp climbing to its south edge
// from z = -2. Points may stand on the raised floor; the ramp is the only way up.
TEST(LevelMapTest, ARaisedFloorIsReachedByItsRampOnly)
{
    json level = SmallLevel();
    // The second box is the ramp. Its length of 5.2202 at 16.699 degrees covers 5 units in z and
    // rises 1.5, so its upper face runs from height 0 at z = -2 to 1.5 at z = 3, meeting the
    // platform's edge. The centre sits slightly below and behind the middle of that face because
    // the ramp is 0.5 thick. Changing the angle, length or position alone would open a gap or a
    // step.
    level["platforms"] = json::parse(R"([
        {"position": [-7, 0.75, 6], "size": [5, 1.5, 6]},
        {"position": [-7, 0.5106, 0.5718], "size": [2, 0.5, 5.2202], "rotation": [-16.699, 0, 0]}
    ])");
    const engine::Vector3 onTop{-7.f, 1.5f, 7.f};
    // Listed as a spawn too, so parsing also proves that a point on top of a platform is not taken
    // as inside it.
    level["spawns"]["hiders"].push_back({onTop.x, onTop.y, onTop.z});
    std::string error;
    auto map = LevelMap::Parse(level.dump(), "raised.json", &error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->platforms.size(), 2u);
    EXPECT_EQ(map->platforms[0].color, *content::LevelPalette::Find("concrete"));

    // Each call bakes into a world of its own, so the mesh with the ramp cannot help the later
    // query without it. The sources come straight from the layout, with no scene built.
    const auto pathUp = [&](const LevelMap& layout) {
        tavrin::test::HeadlessWorld world;
        auto& navigation = world.world().Subsystem<engine::NavMeshWorld>();
        EXPECT_GT(navigation.Bake(content::LevelBuilder::NavigationSources(layout), layout.navigation, 1), 0);
        engine::NavMeshPath path;
        navigation.CalculatePath(layout.playerSpawn, onTop, engine::NavMesh::AllAreas, path);
        return path;
    };
    const engine::NavMeshPath up = pathUp(*map);
    ASSERT_EQ(up.status, engine::NavMeshPathStatus::Complete);
    // The mesh approximates the surface in cells, so the end height is compared with some slack.
    EXPECT_NEAR(up.corners.back().y, 1.5f, 0.2f);
    // The way up turns onto the ramp (x in [-8, -6], z in [-2, 3]) rather than climbing the side.
    bool viaRamp = false;
    // The range stops short of z = 3, so a corner on the platform's own edge does not pass for one
    // on the ramp.
    for (const engine::Vector3& corner : up.corners)
        viaRamp = viaRamp || (corner.x >= -8.f && corner.x <= -6.f && corner.z >= -2.f && corner.z < 3.f);
    EXPECT_TRUE(viaRamp);

    // Removes the ramp, the last platform in the list. The platform itself remains, so the lost
    // path shows that the ramp was the way up. Any status other than a complete path is accepted.
    map->platforms.pop_back();
    EXPECT_NE(pathUp(*map).status, engine::NavMeshPathStatus::Complete);
}

TEST(LevelMapTest, FilesThatAreNotJsonOrMissingAreReportedWithTheirPath)
{
    tavrin::test::TempDir dir;
    const auto file = dir.path() / "Map_Broken.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded. On the third line the stray brace is the 13th character: two spaces, seven for the
    // quoted name, a colon, a space, the opening bracket, then the brace.
    std::ofstream(file) << "{\n  \"size\": [20, 20],\n  \"walls\": [}\n";
    std::string error;
    EXPECT_FALSE(LevelMap::LoadFromFile(file, &error));
    EXPECT_EQ(error, file.string() + ": not valid JSON at line 3, column 13");

    // An overlong literal does not sneak in as infinity.
    std::ofstream(file, std::ios::trunc) << R"({"size": [1e999, 20]})";
    // 1e999 is far beyond the largest double, about 1.8e308. The error still names the field.
    EXPECT_FALSE(LevelMap::LoadFromFile(file, &error));
    EXPECT_EQ(error, file.string() + ": size[0]: not valid JSON: a number is out of range");

    // The parser alone would keep the last "walls" and quietly drop every wall before it.
    std::ofstream(file, std::ios::trunc) << "{\"walls\": []," << SmallLevel().dump().substr(1);
    // The text is an empty walls list followed by the small level without its opening brace, which
    // gives one object with the key twice. It must be refused even though each list would be valid
    // alone.
    EXPECT_FALSE(LevelMap::LoadFromFile(file, &error));
    EXPECT_EQ(error, file.string() + ": duplicate key \"walls\"");

    EXPECT_FALSE(LevelMap::LoadFromFile(dir.path() / "Map_Missing.json", &error));
    EXPECT_EQ(error, (dir.path() / "Map_Missing.json").string() + ": cannot open the file");

    // Some platforms let a directory be opened like a file and fail at the first read, so it gets
    // a message of its own instead of passing for an empty or broken file.
    EXPECT_FALSE(LevelMap::LoadFromFile(dir.path(), &error));
    EXPECT_EQ(error, dir.path().string() + ": cannot read the file: it is a directory");
}

}  // namespace
