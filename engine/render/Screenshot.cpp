#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"

namespace engine {

Image Screenshot::Capture(World& world, int width, int height)
{
    auto offscreen = GlBackend::CreateOffscreen(width, height);
    if (!offscreen) {
        Log::Error("Screenshot: no offscreen GL context");
        return {};
    }
    RenderSystem& system = world.Subsystem<RenderSystem>();
    auto previous = system.SetBackend(std::move(offscreen));
    system.Render();
    Image image = system.backend().ReadPixels();
    system.SetBackend(std::move(previous));
    return image;
}

bool Screenshot::SavePNG(World& world, const std::string& path, int width, int height)
{
    const Image image = Capture(world, width, height);
    return !image.empty() && image.SavePNG(path);
}

}  // namespace engine
