#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The next smaller mip level of a w x h picture of `channels` bytes a texel: each texel the mean of
// the 2 x 2 above it (an odd edge repeats its last row or column). w and h become the new size (at
// least 1). Both backends make their levels with it, so they sample the same pictures.
void HalveInto(const uint8_t* from, int& w, int& h, int channels, std::vector<uint8_t>& to);

}  // namespace engine
