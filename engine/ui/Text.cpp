/*
 * Stores the best-fit limits in order: (0, -3) becomes 1 and 1.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

void Text::SetBestFitRange(int minSize, int maxSize)
{
    minSize_ = std::max(1, minSize);
    maxSize_ = std::max(minSize_, maxSize);
}

}  // namespace engine::ui
