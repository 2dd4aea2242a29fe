#include "content/levels/LevelMap.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/levels/LevelPalette.h"

namespace content {

namespace {

using engine::Vector3;
using nlohmann::json;

// The first problem found; thrown inside Parse only, caught there and turned into the message.
struct Problem {
    std::string place;
    std::string text;
};

// Worded like the catalogue loaders' messages.
std::string Kind(const json& value)
{
    switch (value.type()) {
        case json::value_t::object: return "object";
        case json::value_t::array: return "array";
        case json::value_t::string: return "string";
        case json::value_t::boolean: return "boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer";
        case json::value_t::number_float: return "floating-point number";
        default: return "null";
    }
}

std::string Join(const std::string& place, const std::string& field)
{
    return place.empty() ? field : place + "." + field;
}

std::string Index(const std::string& place, std::size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

std::string Number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

const json& Member(const json& object, const std::string& place, const char* field, const char* expected)
{
    const auto it = object.find(field);
    if (it == object.end()) throw Problem{Join(place, field), std::string("missing, expected ") + expected};
    return *it;
}

const json* OptionalMember(const json& object, const char* field)
{
    const auto it = object.find(field);
    return it == object.end() ? nullptr : &*it;
}

const json& Object(const json& value, const std::string& place)
{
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
    const double number = value.get<double>();
    // Overlong literals such as 1e999 parse as infinity.
    if (!std::isfinite(number) || std::abs(number) > 1e6)
        throw Problem{place, "expected a number between -1e6 and 1e6, got " + value.dump()};
    return static_cast<float>(number);
}

float Positive(const json& value, const std::string& place)
{
    const float number = Finite(value, place);
    if (!(number > 0.f)) throw Problem{place, "expected a number > 0, got " + Number(number)};
    return number;
}

// A fixed-length list of numbers: [x, y, z] or [x, z].
template <int N>
glm::vec<N, float> Numbers(const json& value, const std::string& place, bool positive)
{
    const char* expected = N == 3 ? "a list of 3 numbers [x, y, z]" : "a list of 2 numbers [x, z]";
    if (!value.is_array() || value.size() != static_cast<std::size_t>(N)) {
        const std::string got = value.is_array() ? "a list of " + std::to_string(value.size()) : Kind(value);
        throw Problem{place, std::string("expected ") + expected + ", got " + got};
    }
    glm::vec<N, float> out(0.f);
    for (int i = 0; i < N; ++i) {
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
    if (!colour) throw Problem{place, "unknown colour \"" + name + "\""};
    return *colour;
}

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
    box.color = named ? Colour(*named, Join(place, "color")) : *LevelPalette::Find(colour);
    return box;
}

std::vector<LevelMap::Box> ReadBoxes(const json& root, const char* field, bool sizeRequired,
                                     const char* colour)
{
    const json& list = Array(Member(root, "", field, "a list of boxes"), field, "a list of boxes");
    std::vector<LevelMap::Box> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(ReadBox(list[i], Index(field, i), sizeRequired, colour));
    return out;
}

std::vector<Vector3> ReadPoints(const json& value, const std::string& place)
{
    const json& list = Array(value, place, "a list of points [x, y, z]");
    std::vector<Vector3> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(Numbers<3>(list[i], Index(place, i), false));
    return out;
}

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

void ReadNavigation(const json& root, engine::NavMeshBuildSettings& settings)
{
    const json* value = OptionalMember(root, "navigation");
    if (value == nullptr) return;
    Object(*value, "navigation");
    const auto read = [&](const char* field, float& out, bool zeroAllowed) {
        const json* member = OptionalMember(*value, field);
        if (member == nullptr) return;
        const std::string place = Join("navigation", field);
        const float number = Finite(*member, place);
        if (zeroAllowed ? number < 0.f : !(number > 0.f))
            throw Problem{place, std::string("expected a number ") + (zeroAllowed ? ">= 0" : "> 0") +
                                     ", got " + Number(number)};
        out = number;
    };
    read("agentRadius", settings.agentRadius, false);
    read("agentHeight", settings.agentHeight, false);
    read("agentMaxClimb", settings.agentMaxClimb, true);
    read("agentMaxSlope", settings.agentMaxSlope, true);
    read("cellSize", settings.cellSize, false);
    read("cellHeight", settings.cellHeight, false);
    if (settings.agentMaxSlope >= 90.f)
        throw Problem{"navigation.agentMaxSlope",
                      "expected degrees in [0, 90), got " + Number(settings.agentMaxSlope)};
}

// A point must stand on open floor: not outside it, not inside a wall or an obstacle, and a spawn
// point not inside a breakable box (the character would start stuck in it).
void CheckPoint(const LevelMap& map, Vector3 point, const std::string& place, bool spawn)
{
    if (std::abs(point.x) >= map.size.x / 2.f || std::abs(point.z) >= map.size.y / 2.f)
        throw Problem{place, "outside the floor (x within +-" + Number(map.size.x / 2.f) + ", z within +-" +
                                 Number(map.size.y / 2.f) + ")"};
    for (std::size_t i = 0; i < map.walls.size(); ++i)
        if (map.walls[i].Contains(point)) throw Problem{place, "inside " + Index("walls", i)};
    for (std::size_t i = 0; i < map.obstacles.size(); ++i)
        if (map.obstacles[i].Contains(point)) throw Problem{place, "inside " + Index("obstacles", i)};
    if (!spawn) return;
    for (std::size_t i = 0; i < map.boxes.size(); ++i)
        if (map.boxes[i].Contains(point)) throw Problem{place, "inside " + Index("boxes", i)};
}

std::string Location(const std::string& text, std::size_t byte)
{
    // The parser reports the byte just past the problem.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool LevelMap::Box::Contains(Vector3 point) const
{
    const Vector3 local = glm::inverse(engine::Euler(rotation)) * (point - position);
    const Vector3 half = size * 0.5f;
    // A point on the bottom face counts as inside: points stand on the floor, where walls stand too.
    constexpr float kSlack = 1e-3f;
    return std::abs(local.x) < half.x && std::abs(local.z) < half.z && local.y >= -half.y - kSlack &&
           local.y < half.y;
}

std::optional<LevelMap> LevelMap::Parse(const std::string& text, const std::string& file, std::string* error)
{
    const auto fail = [&](const std::string& problem) -> std::optional<LevelMap> {
        if (error != nullptr) *error = file + ": " + problem;
        return std::nullopt;
    };
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return fail("not valid JSON at " + Location(text, e.byte));
    } catch (const json::exception&) {
        // The parser throws out_of_range, not parse_error, for a literal such as 1e999.
        return fail("not valid JSON: a number is too large");
    }
    if (!root.is_object()) return fail("expected an object, got " + Kind(root));

    try {
        LevelMap map;
        map.size = Numbers<2>(Member(root, "", "size", "[x, z]"), "size", true);
        const json* floor = OptionalMember(root, "floorColor");
        map.floorColor = floor ? Colour(*floor, "floorColor") : *LevelPalette::Find("floor");
        ReadNavigation(root, map.navigation);
        map.walls = ReadBoxes(root, "walls", true, "wall");
        map.obstacles = ReadBoxes(root, "obstacles", true, "wood");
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

        CheckPoint(map, map.playerSpawn, "spawns.player", true);
        const auto checkAll = [&](const std::vector<Vector3>& points, const std::string& place, bool spawn) {
            for (std::size_t i = 0; i < points.size(); ++i)
                CheckPoint(map, points[i], Index(place, i), spawn);
        };
        checkAll(map.hiderSpawns, "spawns.hiders", true);
        checkAll(map.seekerSpawns, "spawns.seekers", true);
        checkAll(map.coinPoints, "coins", false);
        checkAll(map.keyPoints, "keys", false);
        return map;
    } catch (const Problem& problem) {
        return fail(problem.place + ": " + problem.text);
    }
}

std::optional<LevelMap> LevelMap::LoadFromFile(const std::filesystem::path& file, std::string* error)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        if (error != nullptr) *error = file.string() + ": cannot open the file";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    return Parse(text, file.string(), error);
}

}  // namespace content
