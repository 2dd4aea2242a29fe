/*
 * Draws one frame of a world through a temporary offscreen GL backend and returns its pixels,
 * swapping the world's own backend out before and back in afterwards.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"

namespace engine {

Image Screenshot::Capture(World& world, int width, int height, const BackendWrapper& wrap)
{
    std::unique_ptr<RenderBackend> offscreen = GlBackend::CreateOffscreen(width, height);
    if (!offscreen) {
        Log::Error("Screenshot: no offscreen GL context");
        return {};
    }
    if (wrap) offscreen = wrap(std::move(offscreen));
    RenderSystem& system = world.Subsystem<RenderSystem>();
    auto previous = system.SetBackend(std::move(offscreen));
    // A world that follows the screen would resize the picture to the window first.
    const bool followed = system.followsScreenSize();
    system.SetFollowScreenSize(false);
    system.Render();
    // Read before the old backend returns, since the picture is in the offscreen one.
    Image image = system.backend().ReadPixels();
    system.SetFollowScreenSize(followed);
    // This call hands the offscreen backend back, and it is destroyed with the unused result.
    system.SetBackend(std::move(previous));
    return image;
}

bool Screenshot::SavePNG(World& world, const std::string& path, int width, int height)
{
    const Image image = Capture(world, width, height);
    return !image.empty() && image.SavePNG(path);
}

}  // namespace engine
