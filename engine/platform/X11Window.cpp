/*
 * Asks SDL for the X11 display and window behind an SDL window, then either returns the window id
 * or puts a focus event at the head of that display's event queue. Both functions give up when SDL
 * reports another window system.
 */
#include "engine/platform/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace engine {

uintptr_t X11WindowId(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads the version to know which struct layout the caller has, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<uintptr_t>(info.info.x11.window);
}

bool QueueX11FocusIn(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL opened libX11 itself; the engine does not link it.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD gives null unless the library is already in the process.
    if (!library) return false;
    using PutBack = int (*)(Display*, XEvent*);
    auto putBack = reinterpret_cast<PutBack>(dlsym(library, "XPutBackEvent"));
    bool queued = false;
    if (putBack) {
        XEvent event{};
        event.xfocus.type = FocusIn;
        event.xfocus.display = info.info.x11.display;
        event.xfocus.window = info.info.x11.window;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        putBack(info.info.x11.display, &event);
        queued = true;
    }
    dlclose(library);
    return queued;
}

}  // namespace engine
