#pragma once

#include <cstdint>

// Which hand a pack is held in; the two pack buttons each swing one.
enum class PackType : std::int32_t {
    Left = 0,
    Right = 1,
};
