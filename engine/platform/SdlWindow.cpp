#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/X11Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cpu/CpuBackend.h"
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
    // What the player sees; its events come for it.
    SDL_Window* window = nullptr;
    // Where GL draws: the window itself, or on X11 the same X window taken over for GL once the first
    // frames were shown through the window surface.
    SDL_Window* glWindow = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = true;
    std::unique_ptr<SdlEventPump> pump;
    World* world = nullptr;
    RenderBackend* attached = nullptr;
    CpuBackend* software = nullptr;  // the attached backend while the first frames are drawn on the CPU
    bool glFailed = false;
    bool glPending = false;       // the CPU's frame is shown: GL takes over before the next one
    std::string failure;          // why GL could not take the window over
    bool reportsFailure = false;  // the creator takes failures as text instead of from the log
    // Read by the backend's make-current hook: a backend that outlives the window must not touch it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void UpdateScreen() const
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetSize(w, h);
    }

    // A context on glWindow, current, with the swap interval asked for. False (with the reason) when
    // there is none.
    bool CreateContext(std::string& why)
    {
        context = SDL_GL_CreateContext(glWindow);
        if (!context) {
            why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(glWindow, context);
        if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
            Log::Warning(std::string("Window: vsync is not available: ") + SDL_GetError());
        }
        return true;
    }

    std::unique_ptr<GlBackend> CreateGlBackend() const
    {
        SDL_Window* target = glWindow;
        SDL_GLContext current = context;
        std::weak_ptr<bool> living = alive;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return GlBackend::CreateForCurrentContext(w, h, [target, current, living] {
            return !living.expired() && SDL_GL_MakeCurrent(target, current) == 0;
        });
    }

    void Attach(World& into, std::unique_ptr<RenderBackend> backend)
    {
        world = &into;
        attached = backend.get();
        RenderSystem& system = into.Subsystem<RenderSystem>();
        system.SetBackend(std::move(backend));
        system.SetFollowScreenSize(true);
    }

    // Copies the CPU's frame into the window surface (top row first) and shows it.
    void ShowSoftwareFrame() const
    {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            Log::Error(std::string("Window: no window surface: ") + SDL_GetError());
            return;
        }
        const Image& frame = software->frame();
        const int w = std::min(frame.width, surface->w), h = std::min(frame.height, surface->h);
        const SDL_PixelFormat& format = *surface->format;
        auto* rows = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < h; ++y) {
            const uint8_t* from =
                frame.rgba.data() + static_cast<size_t>(frame.height - 1 - y) * frame.width * 4;
            uint8_t* to = rows + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
            if (format.BytesPerPixel == 4) {
                auto* pixel = reinterpret_cast<uint32_t*>(to);
                for (int x = 0; x < w; ++x, from += 4) {
                    pixel[x] = (static_cast<uint32_t>(from[0]) << format.Rshift) |
                               (static_cast<uint32_t>(from[1]) << format.Gshift) |
                               (static_cast<uint32_t>(from[2]) << format.Bshift) | format.Amask;
                }
            } else {
                SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGBA32, from, w * 4, format.format, to,
                                  surface->pitch);
            }
        }
        SDL_UpdateWindowSurface(window);
    }

    // Takes the X window over for GL and hands the world to a GL backend. The window keeps the CPU's
    // picture until GL's first frame replaces it.
    void StartGl()
    {
        std::string why = "the window system is not X11";
        if (const uintptr_t id = X11WindowId(window)) {
            SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
            glWindow = SDL_CreateWindowFrom(reinterpret_cast<void*>(id));
            SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "0");
            if (!glWindow) why = std::string("no GL window: ") + SDL_GetError();
        }
        if (glWindow) TakeFocusBack();
        std::unique_ptr<GlBackend> backend;
        if (glWindow && CreateContext(why)) {
            backend = CreateGlBackend();
            if (!backend) why = "the OpenGL context cannot draw";
        }
        if (!backend) {
            // The window cannot show the game: the caller ends the run, as when no window opens.
            failure = why;
            if (!reportsFailure) Log::Error("Window: " + why);
            glFailed = true;
            return;
        }
        software = nullptr;
        Attach(*world, std::move(backend));
    }

    void StartGlIfPending()
    {
        if (!std::exchange(glPending, false) || !software) return;
        StartGl();
    }

    // Taking the X window over moves SDL's keyboard focus to the new handle: a focus lost that is no
    // change for the player, and must not pause the game. Later focus changes of the X window are
    // told of the player's window, which then must hold SDL's focus again, or losing the focus would
    // go unnoticed.
    void TakeFocusBack() const
    {
        SDL_Event events[16];
        const int count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        const Uint32 own = SDL_GetWindowID(window);
        for (int i = 0; i < count; ++i) {
            const SDL_WindowEvent& e = events[i].window;
            if (e.windowID != own || e.event != SDL_WINDOWEVENT_FOCUS_LOST) SDL_PushEvent(&events[i]);
        }
        if (SDL_GetKeyboardFocus() == glWindow && !QueueX11FocusIn(window))
            Log::Warning("Window: the keyboard focus may not be followed: libX11 is out of reach");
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
    // Loading the GL driver, making the context and compiling its first draws take most of a start on
    // a software rasteriser. On X11 the window opens without GL: the first frame is drawn on the CPU
    // and shown through the window surface (shared memory, no GL), then GL takes the window over.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool cpuFirst = settings.firstFrameOnCpu && driver && std::string(driver) == "x11";
    if (cpuFirst) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = (cpuFirst ? 0 : SDL_WINDOW_OPENGL) | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;

    auto impl = std::make_unique<Impl>();
    impl->vsync = settings.vsync;
    impl->reportsFailure = failure != nullptr;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!impl->window) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        return fail("SDL_CreateWindow failed: " + error);
    }
    if (!cpuFirst) {
        impl->glWindow = impl->window;
        std::string why;
        if (!impl->CreateContext(why)) {
            SDL_DestroyWindow(impl->window);
            SDL_QuitSubSystem(kSubsystems);
            return fail(why);
        }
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
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    // The GL handle of a taken-over window leaves the X window itself alone.
    if (impl_->glWindow && impl_->glWindow != impl_->window) SDL_DestroyWindow(impl_->glWindow);
    SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(kSubsystems);
}

bool SdlWindow::AttachTo(World& world)
{
    if (!impl_->context) {
        auto backend = std::make_unique<CpuBackend>(drawableWidth(), drawableHeight());
        impl_->software = backend.get();
        impl_->Attach(world, std::move(backend));
        return true;
    }
    SDL_GL_MakeCurrent(impl_->glWindow, impl_->context);
    auto backend = impl_->CreateGlBackend();
    if (!backend) return false;
    impl_->Attach(world, std::move(backend));
    return true;
}

void SdlWindow::Detach(World& world)
{
    auto* system = world.FindSubsystem<RenderSystem>();
    if (!system || &system->backend() != impl_->attached) return;
    if (impl_->context) SDL_GL_MakeCurrent(impl_->glWindow, impl_->context);
    system->SetBackend(nullptr);
    system->SetFollowScreenSize(false);
    impl_->attached = nullptr;
    impl_->software = nullptr;
    impl_->world = nullptr;
}

void SdlWindow::Show()
{
    SDL_ShowWindow(impl_->window);
}

bool SdlWindow::PumpEvents()
{
    impl_->StartGlIfPending();
    impl_->pump->Pump();
    return !impl_->pump->quitRequested();
}

bool SdlWindow::WaitEvents(int timeoutMs)
{
    impl_->StartGlIfPending();
    impl_->pump->Wait(timeoutMs);
    return !impl_->pump->quitRequested();
}

bool SdlWindow::TakeRedrawRequest()
{
    return impl_->pump->TakeRedrawRequest();
}

void SdlWindow::Present()
{
    Impl& w = *impl_;
    if (w.software) {
        auto* system = w.world ? w.world->FindSubsystem<RenderSystem>() : nullptr;
        if (!system || &system->backend() != w.software) return;
        w.ShowSoftwareFrame();
        w.glPending = !w.glFailed;
        return;
    }
    if (!w.context) return;
    SDL_GL_MakeCurrent(w.glWindow, w.context);
    SDL_GL_SwapWindow(w.glWindow);
}

const std::string& SdlWindow::failure() const
{
    return impl_->failure;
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
