/*
 * Averages blocks of 2 x 2 texels channel by channel, and updates w and h so that the result can
 * be the input of the next call.
 */
#include "engine/render/MipHalving.h"

#include <algorithm>

namespace engine {

void HalveInto(const uint8_t* from, int& w, int& h, int channels, std::vector<uint8_t>& to)
{
    const int halfW = std::max(w / 2, 1), halfH = std::max(h / 2, 1);
    to.resize(static_cast<size_t>(halfW) * static_cast<size_t>(halfH) * static_cast<size_t>(channels));
    const auto at = [&](int x, int y, int c) {
        return from[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                        static_cast<size_t>(channels) +
                    static_cast<size_t>(c)];
    };
    size_t out = 0;
    for (int y = 0; y < halfH; ++y) {
        // On an edge of 1 both rows clamp to row 0.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < halfW; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < channels; ++c) {
                const int sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1.
                to[out++] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    // Changed last, because the lookup above reads w by reference.
    w = halfW;
    h = halfH;
}

}  // namespace engine
