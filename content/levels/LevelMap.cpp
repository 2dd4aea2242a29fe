/*
 * Turns a level's JSON text into a checked LevelMap, or into a one-line message about the first
 * problem met. LoadFromFile fetches the text and hands it to Parse, which first reads the fields
 * through small typed readers and then runs the geometry checks on the filled map. Readers and
 * checks report by throwing a Problem that carries the path of the offending value, and Parse
 * catches it, so callers see only an empty optional and the message. Box::Contains is the shared
 * geometry test: the point checks use it while loading, and OpenYaw uses it on a finished map to
 * find a clear view.
 */
#include "content/levels/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/levels/LevelPalette.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonRecordReader.h"

namespace content {

namespace {

using engine::Vector3;
using nlohmann::json;

// The first problem found; thrown inside Parse only, caught there and turned into the message.
struct Problem {
    // Path of the offending value from the document root, such as "walls[2].size[1]", put together
    // by Join and Index.
    std::string place;
    // What was expected and what was found; Parse puts the file and the place in front of it.
    std::string text;
};

using engine::JsonFile;
using engine::JsonRecordReader;

// Worded like every other data file's messages.
std::string Kind(const json& value)
{
    return JsonRecordReader::Kind(value);
}

// Limits of a playable map: a floor a few minutes' walk across, rooms a few storeys high, a grid the
// navigation bake can hold.
constexpr float kMaxFloorSide = 200.f;
constexpr float kMaxHeight = 20.f;      // above the floor, for box tops and points
constexpr float kFloorThickness = 1.f;  // boxes may reach into the floor slab, no further
// On the longest floor side allowed, 200, this permits cells no finer than 0.1.
constexpr float kMaxCellsPerSide = 2000.f;

std::string Join(const std::string& place, const std::string& field)
{
    // An empty place stands for the document root, so a top-level field reads "size" and not
    // ".size".
    return place.empty() ? field : place + "." + field;
}

std::string Index(const std::string& place, std::size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

std::string Number(float value)
{
    return JsonRecordReader::Number(value);
}

// Returns a reference into the parsed document, so it is good only while that document lives;
// Parse keeps the document until the map is filled.
const json& Member(const json& object, const std::string& place, const char* field, const char* expected)
{
    const auto it = object.find(field);
    if (it == object.end()) throw Problem{Join(place, field), std::string("missing, expected ") + expected};
    return *it;
}

// Null means the key is absent. A key written with the JSON value null still gives a pointer, so
// it reaches the type checks and is refused there instead of taking the default.
const json* OptionalMember(const json& object, const char* field)
{
    const auto it = object.find(field);
    return it == object.end() ? nullptr : &*it;
}

const json& Object(const json& value, const std::string& place)
{
    // Looking up a key in something that is not an object finds nothing, so without this check a
    // wrong type would be reported as a missing member.
    if (!value.is_object()) throw Problem{place, "expected an object, got " + Kind(value)};
    return value;
}

const json& Array(const json& value, const std::string& place, const char* expected)
{
    if (!value.is_array()) throw Problem{place, std::string("expected ") + expected + ", got " + Kind(value)};
    return value;
}

float Finite(const json& value, const std::string& place)
{
    if (!value.is_number()) throw Problem{place, "expected a number, got " + Kind(value)};
    // The range is tested on the double, before narrowing, so the float returned is finite and its
    // size is at most 1e6.
    const double number = value.get<double>();
    // Overlong literals such as 1e999 parse as infinity.
    if (!std::isfinite(number) || std::abs(number) > 1e6)
        throw Problem{place,
                      "expected a number between -1e6 and 1e6, got " + Number(static_cast<float>(number))};
    return static_cast<float>(number);
}

float Positive(const json& value, const std::string& place)
{
    const float number = Finite(value, place);
    // Tested after narrowing to float, so a tiny positive literal such as 1e-60, which becomes 0,
    // is refused too.
    if (!(number > 0.f)) throw Problem{place, "expected a number > 0, got " + Number(number)};
    return number;
}

// A fixed-length list of numbers: [x, y, z] or [x, z].
template <int N>
glm::vec<N, float> Numbers(const json& value, const std::string& place, bool positive)
{
    const char* expected = N == 3 ? "a list of 3 numbers [x, y, z]" : "a list of 2 numbers [x, z]";
    // The length must be settled before the loop: indexing a const JSON array past its end is not
    // checked by the library.
    if (!value.is_array() || value.size() != static_cast<std::size_t>(N)) {
        const std::string got = value.is_array() ? "a list of " + std::to_string(value.size()) : Kind(value);
        throw Problem{place, std::string("expected ") + expected + ", got " + got};
    }
    glm::vec<N, float> out(0.f);
    for (int i = 0; i < N; ++i) {
        // Each element gets its own index in the path, so a bad y in a size is reported at
        // "size[1]".
        const std::string at = Index(place, static_cast<std::size_t>(i));
        out[i] = positive ? Positive(value[static_cast<std::size_t>(i)], at)
                          : Finite(value[static_cast<std::size_t>(i)], at);
    }
    return out;
}

engine::Color Colour(const json& value, const std::string& place)
{
    if (!value.is_string()) throw Problem{place, "expected a colour name, got " + Kind(value)};
    const auto& name = value.get_ref<const std::string&>();
    const auto colour = LevelPalette::Find(name);
    if (!colour) throw Problem{place, "unknown colour " + JsonFile::Quote(name)};
    // The colour is copied out of the palette's answer; from here on the map no longer depends on
    // the palette name.
    return *colour;
}

// The colour argument is the palette name used when the box names none. With sizeRequired false, a
// missing size keeps the 1 x 1 x 1 that Box starts with.
LevelMap::Box ReadBox(const json& value, const std::string& place, bool sizeRequired, const char* colour)
{
    Object(value, place);
    LevelMap::Box box;
    box.position = Numbers<3>(Member(value, place, "position", "[x, y, z]"), Join(place, "position"), false);
    if (const json* size =
            sizeRequired ? &Member(value, place, "size", "[x, y, z]") : OptionalMember(value, "size"))
        box.size = Numbers<3>(*size, Join(place, "size"), true);
    if (const json* rotation = OptionalMember(value, "rotation"))
        box.rotation = Numbers<3>(*rotation, Join(place, "rotation"), false);
    const json* named = OptionalMember(value, "color");
    // The default name is dereferenced without a test, so each name passed in by Parse has to
    // exist in LevelPalette. Renaming a palette entry means changing it here as well.
    box.color = named ? Colour(*named, Join(place, "color")) : *LevelPalette::Find(colour);
    return box;
}

// The list itself must be present but may be empty. Boxes keep the file's order, which is what
// lets CheckBoxes and CheckPoint name a box by the same index the author sees.
std::vector<LevelMap::Box> ReadBoxes(const json& root, const char* field, bool sizeRequired,
                                     const char* colour)
{
    const json& list = Array(Member(root, "", field, "a list of boxes"), field, "a list of boxes");
    std::vector<LevelMap::Box> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(ReadBox(list[i], Index(field, i), sizeRequired, colour));
    return out;
}

// An empty list is accepted, so a map can load with no hiders, seekers, coins or keys, and users
// of these lists must cope with that.
std::vector<Vector3> ReadPoints(const json& value, const std::string& place)
{
    const json& list = Array(value, place, "a list of points [x, y, z]");
    std::vector<Vector3> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(Numbers<3>(list[i], Index(place, i), false));
    return out;
}

// Camera poses get only the number checks and none of the floor or height limits, so a camera may
// stand well outside the floor or above 20.
LevelMap::CameraTarget ReadCamera(const json& cameras, const char* field)
{
    const std::string place = Join("cameras", field);
    const json& value = Object(Member(cameras, "cameras", field, "a camera target"), place);
    LevelMap::CameraTarget target;
    target.position =
        Numbers<3>(Member(value, place, "position", "[x, y, z]"), Join(place, "position"), false);
    if (const json* rotation = OptionalMember(value, "rotation"))
        target.rotation = Numbers<3>(*rotation, Join(place, "rotation"), false);
    return target;
}

// Overwrites only the settings the file names; the others keep the defaults already in the struct.
void ReadNavigation(const json& root, engine::NavMeshBuildSettings& settings)
{
    const json* value = OptionalMember(root, "navigation");
    if (value == nullptr) return;
    Object(*value, "navigation");
    // Lower bounds: 0 itself allowed or not; upper bounds keep the bake's grid and the agents sane.
    const auto read = [&](const char* field, float& out, bool zeroAllowed, float max) {
        const json* member = OptionalMember(*value, field);
        if (member == nullptr) return;
        const std::string place = Join("navigation", field);
        const float number = Finite(*member, place);
        // A setting that allows zero is refused only when negative, and the others are refused at
        // zero too: agentMaxClimb 0 passes, agentRadius 0 does not.
        if (zeroAllowed ? number < 0.f : !(number > 0.f))
            throw Problem{place, std::string("expected a number ") + (zeroAllowed ? ">= 0" : "> 0") +
                                     ", got " + Number(number)};
        if (number > max) throw Problem{place, "expected at most " + Number(max) + ", got " + Number(number)};
        out = number;
    };
    // Of the six, only climb and slope may be 0. The cell sizes must stay above it, as CheckGrid
    // divides by cellSize.
    read("agentRadius", settings.agentRadius, false, 5.f);
    read("agentHeight", settings.agentHeight, false, 10.f);
    read("agentMaxClimb", settings.agentMaxClimb, true, 5.f);
    read("agentMaxSlope", settings.agentMaxSlope, true, 90.f);
    read("cellSize", settings.cellSize, false, 2.f);
    read("cellHeight", settings.cellHeight, false, 1.f);
    // The bake keeps heights in cells of cellHeight within a small integer range.
    if (settings.cellHeight < 0.01f)
        throw Problem{"navigation.cellHeight", "expected at least 0.01, got " + Number(settings.cellHeight)};
    // The reader above lets exactly 90 through because its upper bound is inclusive; this closes
    // that end, so 89.9 is accepted and 90 is not.
    if (settings.agentMaxSlope >= 90.f)
        throw Problem{"navigation.agentMaxSlope",
                      "expected degrees in [0, 90), got " + Number(settings.agentMaxSlope)};
}

// A box must stand on the floor: its centre over it, no side longer than the floor's diagonal, its
// bottom between the floor slab's underside and the height limit, its top under that limit.
// Anything else bakes no navigation mesh or puts geometry where no one can reach it.
void CheckBoxes(const LevelMap& map, const std::vector<LevelMap::Box>& boxes, const char* field)
{
    // The floor is centred on the origin, so it reaches half its size each way. The size is a
    // Vector2, whose y holds the extent along z.
    const float halfX = map.size.x / 2.f;
    const float halfZ = map.size.y / 2.f;
    // The diagonal is the limit, not the side, so a wall turned to run from corner to corner still
    // fits: a 30 by 40 floor allows a length of 50.
    const float diagonal = std::hypot(map.size.x, map.size.y);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const LevelMap::Box& box = boxes[i];
        const std::string place = Index(field, i);
        // A centre exactly on the edge is allowed, so border walls can be centred on the floor's
        // rim: with a floor 20 wide, x = 10 passes. CheckPoint is stricter and refuses that same
        // x.
        if (std::abs(box.position.x) > halfX || std::abs(box.position.z) > halfZ)
            throw Problem{Join(place, "position"), "the centre is outside the floor (x within +-" +
                                                       Number(halfX) + ", z within +-" + Number(halfZ) + ")"};
        for (int axis : {0, 2})
            if (box.size[axis] > diagonal)
                throw Problem{Index(Join(place, "size"), static_cast<std::size_t>(axis)),
                              "expected at most the floor's diagonal " + Number(diagonal) + ", got " +
                                  Number(box.size[axis])};
        // The tallest box fills the whole permitted band, from 1 below the floor to 20 above it,
        // which makes 21.
        if (box.size.y > kMaxHeight + kFloorThickness)
            throw Problem{
                Index(Join(place, "size"), 1),
                "expected at most " + Number(kMaxHeight + kFloorThickness) + ", got " + Number(box.size.y)};
        const float bottom = box.position.y - box.size.y / 2.f;
        const float top = box.position.y + box.size.y / 2.f;
        // The position is the centre, so a wall 3 high standing on the floor has y = 1.5, giving a
        // bottom of 0 and a top of 3. The small slack keeps float rounding from refusing a box
        // that sits exactly on a limit.
        if (bottom < -kFloorThickness - 1e-3f || top > kMaxHeight + 1e-3f)
            throw Problem{Index(Join(place, "position"), 1),
                          "expected the box between " + Number(-kFloorThickness) + " and " +
                              Number(kMaxHeight) + " in height, got its bottom at " + Number(bottom) +
                              " and its top at " + Number(top)};
    }
}

// The bake rasterises the floor into a grid of cellSize; a grid too fine for the floor would take
// more memory and time than a phone has.
void CheckGrid(const LevelMap& map)
{
    // The longer side decides. A 200 floor with cellSize 0.05 would need 4000 cells and is
    // refused, with 0.1 named as the smallest size that works.
    const float cells = std::max(map.size.x, map.size.y) / map.navigation.cellSize;
    if (cells > kMaxCellsPerSide)
        throw Problem{"navigation.cellSize",
                      "expected at least " + Number(std::max(map.size.x, map.size.y) / kMaxCellsPerSide) +
                          " for a floor of this size, got " + Number(map.navigation.cellSize)};
}

// A point must stand on open floor: not outside it, not inside a wall or an obstacle, and a spawn
// point not inside a breakable box (the character would start stuck in it).
void CheckPoint(const LevelMap& map, Vector3 point, const std::string& place, bool spawn)
{
    // The edge itself counts as outside here, unlike for box centres, so a point has floor on
    // every side of it.
    if (std::abs(point.x) >= map.size.x / 2.f || std::abs(point.z) >= map.size.y / 2.f)
        throw Problem{place, "outside the floor (x within +-" + Number(map.size.x / 2.f) + ", z within +-" +
                                 Number(map.size.y / 2.f) + ")"};
    if (point.y < -kFloorThickness || point.y > kMaxHeight)
        throw Problem{Index(place, 1), "expected a height in [" + Number(-kFloorThickness) + ", " +
                                           Number(kMaxHeight) + "], got " + Number(point.y)};
    // Walls, obstacles and platforms are tried in that order, and the first solid that holds the
    // point is the one named in the message.
    for (std::size_t i = 0; i < map.walls.size(); ++i)
        if (map.walls[i].Contains(point)) throw Problem{place, "inside " + Index("walls", i)};
    for (std::size_t i = 0; i < map.obstacles.size(); ++i)
        if (map.obstacles[i].Contains(point)) throw Problem{place, "inside " + Index("obstacles", i)};
    for (std::size_t i = 0; i < map.platforms.size(); ++i)
        if (map.platforms[i].Contains(point)) throw Problem{place, "inside " + Index("platforms", i)};
    // Coins and keys stop here, so they may be placed inside a breakable box.
    if (!spawn) return;
    for (std::size_t i = 0; i < map.boxes.size(); ++i)
        if (map.boxes[i].Contains(point)) throw Problem{place, "inside " + Index("boxes", i)};
}

}  // namespace

bool LevelMap::Box::Contains(Vector3 point) const
{
    // The offset from the centre is turned back by the box's rotation, so a tilted or turned box
    // can be tested as if it were aligned with the axes.
    const Vector3 local = glm::inverse(engine::Euler(rotation)) * (point - position);
    const Vector3 half = size * 0.5f;
    // A point on the bottom face counts as inside: points stand on the floor, where walls stand too.
    constexpr float kSlack = 1e-3f;
    // Side and top comparisons are strict, the bottom one is not. For an unrotated 2 x 2 x 2 box
    // centred at y = 1, a point under its centre at y = 0 has local y = -1 and is inside, while
    // one at y = 2 has local y = 1 and is outside, so points can stand on top of a platform.
    return std::abs(local.x) < half.x && std::abs(local.z) < half.z && local.y >= -half.y - kSlack &&
           local.y < half.y;
}

float LevelMap::OpenYaw(Vector3 from) const
{
    // Rays at eye height above the point (furniture below it leaves the view open) out to what a
    // person takes in at a glance, over the half circle that faces the middle (a spawn by a wall would
    // otherwise look along it); the nearest to the middle of the equally open ones.
    constexpr float kEye = 1.5f, kReach = 12.f, kStep = 0.25f;
    constexpr int kDirections = 24;
    const Vector3 toMiddle(-from.x, 0.f, -from.z);
    // With x before z in atan2, 0 degrees looks along +Z and 90 along +X: from (8, 0, 0) the
    // middle lies at -90. Within half a metre of the middle the direction means little, so 0 is
    // used.
    const float middle =
        glm::length(toMiddle) > 0.5f ? glm::degrees(std::atan2(toMiddle.x, toMiddle.z)) : 0.f;
    // Breakable boxes block the view like solid geometry, since they stand there when the match
    // starts.
    const auto blocked = [this](Vector3 point) {
        for (const auto* boxes : {&walls, &obstacles, &platforms, &boxes})
            for (const Box& box : *boxes)
                if (box.Contains(point)) return true;
        return false;
    };
    // A best reach below zero makes the first direction, straight at the middle, win even if it is
    // blocked at once, so there is always an answer.
    float bestYaw = middle, bestReach = -1.f;
    // The inclusive bound gives 25 rays: the middle one and twelve on each side. The last two, at
    // i = 23 and i = 24, look 90 degrees to either side.
    for (int i = 0; i <= kDirections; ++i) {
        // Outwards from the middle in turn: 0, +7.5, -7.5, +15, -15 ... degrees.
        const float offset = (i % 2 == 0 ? -1.f : 1.f) * 7.5f * static_cast<float>((i + 1) / 2);
        // The sum is not wrapped, so the result can pass 180: a middle of 170 with an offset of
        // +15 gives 185.
        const float yaw = middle + offset;
        const Vector3 dir(std::sin(glm::radians(yaw)), 0.f, std::cos(glm::radians(yaw)));
        // The ray advances in quarter metres and stops before the first blocked sample. A
        // half-metre wall starting 3.1 ahead lets 3.0 through and blocks 3.25, so the reach is 3.
        float reach = 0.f;
        while (reach < kReach && !blocked(from + Vector3(0.f, kEye, 0.f) + dir * (reach + kStep)))
            reach += kStep;
        // Strictly greater, so among equal reaches the earliest direction stays, and the order of
        // the offsets makes that the one nearest the middle.
        if (reach > bestReach) {
            bestReach = reach;
            bestYaw = yaw;
        }
    }
    return bestYaw;
}

std::optional<LevelMap> LevelMap::Parse(const std::string& text, const std::string& file, std::string* error)
{
    // Passing a null error is allowed; the caller then learns only that the load failed.
    const auto fail = [&](const std::string& problem) -> std::optional<LevelMap> {
        if (error != nullptr) *error = file + ": " + problem;
        return std::nullopt;
    };
    std::string problem;
    const auto parsed = JsonFile::Parse(text, problem);
    if (!parsed) return fail(problem);
    const json& root = *parsed;
    if (!root.is_object()) return fail("expected an object, got " + Kind(root));

    try {
        LevelMap map;
        // The size comes first because the grid check and the box and point checks all measure
        // against it.
        map.size = Numbers<2>(Member(root, "", "size", "[x, z]"), "size", true);
        for (int i = 0; i < 2; ++i)
            if (map.size[i] > kMaxFloorSide)
                throw Problem{Index("size", static_cast<std::size_t>(i)),
                              "expected at most " + Number(kMaxFloorSide) + ", got " + Number(map.size[i])};
        const json* floor = OptionalMember(root, "floorColor");
        map.floorColor = floor ? Colour(*floor, "floorColor") : *LevelPalette::Find("floor");
        ReadNavigation(root, map.navigation);
        // Needs both the floor size and the final cell size, so it has to follow ReadNavigation.
        CheckGrid(map);
        map.walls = ReadBoxes(root, "walls", true, "wall");
        map.obstacles = ReadBoxes(root, "obstacles", true, "wood");
        // Absent platforms leave the list empty, but a platforms key that is present must hold a
        // list.
        if (OptionalMember(root, "platforms") != nullptr)
            map.platforms = ReadBoxes(root, "platforms", true, "concrete");
        map.boxes = ReadBoxes(root, "boxes", false, "wood");

        const json& spawns = Object(Member(root, "", "spawns", "an object"), "spawns");
        map.playerSpawn = Numbers<3>(Member(spawns, "spawns", "player", "[x, y, z]"), "spawns.player", false);
        map.hiderSpawns = ReadPoints(Member(spawns, "spawns", "hiders", "a list of points"), "spawns.hiders");
        map.seekerSpawns =
            ReadPoints(Member(spawns, "spawns", "seekers", "a list of points"), "spawns.seekers");
        map.coinPoints = ReadPoints(Member(root, "", "coins", "a list of points"), "coins");
        map.keyPoints = ReadPoints(Member(root, "", "keys", "a list of points"), "keys");

        const json& cameras = Object(Member(root, "", "cameras", "an object"), "cameras");
        map.overview = ReadCamera(cameras, "overview");
        map.play = ReadCamera(cameras, "play");

        // Geometry is checked only once everything has been read, so a malformed field anywhere is
        // reported before a misplaced box. The point checks below also need all four box lists
        // filled, or a point inside a box not yet loaded would pass.
        CheckBoxes(map, map.walls, "walls");
        CheckBoxes(map, map.obstacles, "obstacles");
        CheckBoxes(map, map.platforms, "platforms");
        CheckBoxes(map, map.boxes, "boxes");
        CheckPoint(map, map.playerSpawn, "spawns.player", true);
        const auto checkAll = [&](const std::vector<Vector3>& points, const std::string& place, bool spawn) {
            for (std::size_t i = 0; i < points.size(); ++i)
                CheckPoint(map, points[i], Index(place, i), spawn);
        };
        checkAll(map.hiderSpawns, "spawns.hiders", true);
        checkAll(map.seekerSpawns, "spawns.seekers", true);
        // False because pickups may sit inside breakable boxes; characters may not start there.
        checkAll(map.coinPoints, "coins", false);
        checkAll(map.keyPoints, "keys", false);
        return map;
    } catch (const Problem& problem) {
        return fail(problem.place + ": " + problem.text);
    }
}

std::optional<LevelMap> LevelMap::LoadFromFile(const std::filesystem::path& file, std::string* error)
{
    std::string problem;
    const auto text = JsonFile::ReadText(file, problem);
    if (!text) {
        // Text that could not be read never reaches Parse, so the message naming the file is made
        // here.
        if (error != nullptr) *error = JsonRecordReader::Message(file, problem);
        return std::nullopt;
    }
    return Parse(*text, file.string(), error);
}

}  // namespace content
