#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace content {

// The colours a level file may name for its floor and boxes ("wall", "hedge", "shelf"...): a small set
// so that every map keeps to the game's look and a typo is caught when the file is read.
class LevelPalette {
public:
    // The colour of a name, or nothing for an unknown name. Names are lower case.
    static std::optional<engine::Color> Find(std::string_view name);
    // Every known name, in a fixed order (for error messages and tests).
    static const std::vector<std::string_view>& Names();
};

}  // namespace content
