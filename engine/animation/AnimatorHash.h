#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The id of an animator parameter or state name (32-bit FNV-1a). Stable across runs and builds, so
// hashes can be computed once and kept. A controller refuses two names with the same hash.
constexpr int32_t AnimatorHash(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace engine
