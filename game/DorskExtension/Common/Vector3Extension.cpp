/*
 * Draws random points in a box around a centre, rounds vectors and parses them from text. The
 * parser cuts one piece off the front at each comma by shortening its view, without copying the
 * text, and a failure at any piece discards the numbers already read.
 */
#include "game/DorskExtension/Common/Vector3Extension.h"

#include <charconv>
#include <string>

#include "engine/core/Random.h"

namespace DorskExtension {

engine::Vector3 Vector3Extension::GetRandomInRange(engine::Vector3 pos, float rangeX, float rangeY,
                                                   float rangeZ)
{
    // Separate statements fix the drawing order; as arguments of one function call, the three
    // draws could run in any order and a seeded sequence could give other points.
    float x = engine::Random::Range(pos.x - rangeX, pos.x + rangeX);
    float y = engine::Random::Range(pos.y - rangeY, pos.y + rangeY);
    float z = engine::Random::Range(pos.z - rangeZ, pos.z + rangeZ);
    return {x, y, z};
}

engine::Vector3 Vector3Extension::GetRandomInRange(engine::Vector3 pos, float range)
{
    return GetRandomInRange(pos, range, range, range);
}

engine::Vector3 Vector3Extension::Round(engine::Vector3 vector3, int decimalPlaces)
{
    return {engine::Round(vector3.x, decimalPlaces), engine::Round(vector3.y, decimalPlaces),
            engine::Round(vector3.z, decimalPlaces)};
}

engine::Vector3 Vector3Extension::ToVector3(std::string_view sVector)
{
    if (sVector.size() >= 2 && sVector.front() == '(' && sVector.back() == ')') {
        // Brackets are removed only as a pair, so "(1,2,3" keeps its bracket and fails as a number
        // below.
        sVector = sVector.substr(1, sVector.size() - 2);
    }
    float values[3] = {};
    for (int i = 0; i < 3; ++i) {
        size_t comma = sVector.find(',');
        // Only the last piece may lack a comma: "1,2" stops here at its second piece.
        if (comma == std::string_view::npos && i < 2) return engine::Vector3(0.f);
        std::string_view piece = sVector.substr(0, comma);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        // from_chars accepts a leading minus but not a plus.
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        // from_chars is locale-independent, so "1.5" reads the same everywhere.
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), values[i]);
        // The whole piece must be used up: "1.5f" stops at the f and gives the zero vector, not
        // 1.5.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size())
            return engine::Vector3(0.f);
        sVector = comma == std::string_view::npos ? std::string_view() : sVector.substr(comma + 1);
    }
    return {values[0], values[1], values[2]};
}

}  // namespace DorskExtension
