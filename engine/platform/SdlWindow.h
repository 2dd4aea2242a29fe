#pragma once

#include <memory>
#include <string>

namespace engine {

class World;

struct WindowSettings {
    std::string title = "Tavrin";
    int width = 540;  // window points; portrait by default
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool visible = true;
    // On X11: the first frame is drawn on the CPU and shown without GL, which starts right after it.
    bool firstFrameOnCpu = true;
};

// The game's window: an SDL2 window with an OpenGL 3.3 core context, its event pump (see
// SdlEventPump for what each event becomes) and the platform's open-URL. One at a time.
//
// Play loop:
//   auto window = SdlWindow::Create(settings);    // null when no display: run headless
//   window->AttachTo(world);
//   while (window->PumpEvents()) { world.RunFrame(); window->Present(); }
//   window->Detach(world);                         // before the window goes, if the world stays
class SdlWindow {
public:
    // Null when no window can be opened, with the reason in *failure when given, otherwise logged.
    // Only a real display is used: SDL's offscreen and dummy video drivers (windows nobody sees) only
    // when SDL_VIDEODRIVER names them.
    static std::unique_ptr<SdlWindow> Create(const WindowSettings& settings = {},
                                             std::string* failure = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Makes the world's renderer draw into this window (a GL backend that follows the window's size).
    // False (logged) when the context cannot draw. A window opened with its first frame on the CPU
    // gets a CPU backend (interface only); once its frame is shown, the next event pump hands the world
    // to GL.
    bool AttachTo(World& world);
    // Puts the null backend back, freeing the GL resources while the context still exists.
    void Detach(World& world);

    // Why the window cannot show the game: GL could not take over a window whose first frame was
    // drawn on the CPU (no OpenGL 3.3 core context for it). Empty while it can. Logged as an error
    // too unless Create was given somewhere to put its failure.
    const std::string& failure() const;

    // Shows a window created hidden.
    void Show();
    // Handles waiting events; false once the player asked to close the window.
    bool PumpEvents();
    // The same after sleeping until an event arrives or timeoutMs pass: for a paused application,
    // which draws only when the window system asks (TakeRedrawRequest).
    bool WaitEvents(int timeoutMs);
    // Whether the window system asked for the content again (uncovered, resized) since the last call.
    bool TakeRedrawRequest();
    // Shows the frame just drawn (waits for the display's refresh when vsync is on).
    void Present();

    // The drawable area in pixels (larger than the window size on high-density displays).
    int drawableWidth() const;
    int drawableHeight() const;
    // "x11", "wayland", "offscreen", ...
    std::string videoDriver() const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
