/*
 * Keeps a target size of at least 1 by 1 and tallies what is handed over; BeginFrame zeroes the
 * tallies, so reading them must wait until after the draws.
 */
#include "engine/render/null/NullBackend.h"

#include <algorithm>

namespace engine {

NullBackend::NullBackend(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

void NullBackend::Resize(int width, int height)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

bool NullBackend::BeginFrame()
{
    ++frames_;
    items_ = 0;
    uiTriangles_ = 0;
    return true;
}

void NullBackend::DrawCamera(const CameraView& view, const LightSettings&)
{
    items_ += static_cast<int64_t>(view.items.size() + view.overlayItems.size());
}

void NullBackend::DrawUi(const std::vector<UiBatch>& batches)
{
    // Three vertices make one triangle, and the division drops a remainder: 7 vertices count as 2.
    for (const UiBatch& batch : batches) uiTriangles_ += static_cast<int64_t>(batch.vertices.size() / 3);
}

}  // namespace engine
