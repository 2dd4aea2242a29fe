#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

bool HasEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// The video drivers that can show a window to someone, in SDL's order of preference. SDL would fall
// back to its offscreen driver when none works and run a game nobody sees; Wayland without its
// runtime folder cannot connect and only prints a warning on the way.
std::string DisplayDrivers()
{
    const bool wayland = HasEnv("WAYLAND_DISPLAY") || HasEnv("XDG_RUNTIME_DIR");
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !wayland) continue;
        if (name == "x11" && !HasEnv("DISPLAY")) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

std::string NoDisplayReason()
{
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    return "no display could be opened";
}

}  // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<SdlEventPump> pump;
    RenderBackend* attached = nullptr;
    // Read by the backend's make-current hook: a backend that outlives the window must not touch it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void UpdateScreen() const
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetSize(w, h);
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowSettings& settings, std::string* failure)
{
    auto fail = [failure](std::string why) -> std::unique_ptr<SdlWindow> {
        if (failure) {
            *failure = std::move(why);
        } else {
            Log::Error("Window: " + why);
        }
        return nullptr;
    };
    const bool driverAsked = HasEnv("SDL_VIDEODRIVER");
    if (!driverAsked) {
        const std::string drivers = DisplayDrivers();
        if (drivers.empty()) return fail(NoDisplayReason());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        const std::string error = SDL_GetError();
        if (driverAsked) return fail("SDL could not start video: " + error);
        if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) return fail(NoDisplayReason());
        return fail(NoDisplayReason() + " (" + error + ")");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;

    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!impl->window) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        return fail("SDL_CreateWindow failed: " + error);
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(impl->window);
        SDL_QuitSubSystem(kSubsystems);
        return fail("no OpenGL 3.3 core context: " + error);
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync) {
        Log::Warning(std::string("Window: vsync is not available: ") + SDL_GetError());
    }
    impl->pump = std::make_unique<SdlEventPump>(impl->window);
    impl->UpdateScreen();
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Could not open " + url + ": " + SDL_GetError());
    });
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::~SdlWindow()
{
    Application::SetUrlOpener(nullptr);
    impl_->alive.reset();
    impl_->pump.reset();
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(kSubsystems);
}

bool SdlWindow::AttachTo(World& world)
{
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_Window* window = impl_->window;
    SDL_GLContext context = impl_->context;
    std::weak_ptr<bool> alive = impl_->alive;
    auto backend = GlBackend::CreateForCurrentContext(
        drawableWidth(), drawableHeight(),
        [window, context, alive] { return !alive.expired() && SDL_GL_MakeCurrent(window, context) == 0; });
    if (!backend) return false;
    impl_->attached = backend.get();
    RenderSystem& system = world.Subsystem<RenderSystem>();
    system.SetBackend(std::move(backend));
    system.SetFollowScreenSize(true);
    return true;
}

void SdlWindow::Detach(World& world)
{
    auto* system = world.FindSubsystem<RenderSystem>();
    if (!system || &system->backend() != impl_->attached) return;
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    system->SetBackend(nullptr);
    system->SetFollowScreenSize(false);
    impl_->attached = nullptr;
}

void SdlWindow::Show()
{
    SDL_ShowWindow(impl_->window);
}

bool SdlWindow::PumpEvents()
{
    impl_->pump->Pump();
    return !impl_->pump->quitRequested();
}

bool SdlWindow::WaitEvents(int timeoutMs)
{
    impl_->pump->Wait(timeoutMs);
    return !impl_->pump->quitRequested();
}

bool SdlWindow::TakeRedrawRequest()
{
    return impl_->pump->TakeRedrawRequest();
}

void SdlWindow::Present()
{
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_GL_SwapWindow(impl_->window);
}

int SdlWindow::drawableWidth() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

std::string SdlWindow::videoDriver() const
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

}  // namespace engine
