#pragma once

#include <string_view>

#include "engine/math/Math.h"

namespace DorskExtension {

class Vector3Extension {
public:
    // Each axis drawn uniformly from [pos - range, pos + range], X then Y then Z.
    static engine::Vector3 GetRandomInRange(engine::Vector3 pos, float rangeX, float rangeY, float rangeZ);
    static engine::Vector3 GetRandomInRange(engine::Vector3 pos, float range);
    // Each component to that many decimals, halves to the even neighbour.
    static engine::Vector3 Round(engine::Vector3 vector3, int decimalPlaces);
    // "x,y,z" or "(x,y,z)" with "." as the decimal separator; anything unreadable gives zero.
    static engine::Vector3 ToVector3(std::string_view sVector);
};

}  // namespace DorskExtension
