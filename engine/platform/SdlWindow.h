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
};

// The game's window: an SDL2 window with an OpenGL 3.3 core context, its event pump (see
// SdlEventPump for what each event becomes) and the platform's open-URL. One at a time.
//
// Play loop:
//   auto window = SdlWindow::Create(settings);    // null (logged) when no display: run headless
//   window->AttachTo(world);
//   while (window->PumpEvents()) { world.RunFrame(); window->Present(); }
//   window->Detach(world);                         // before the window goes, if the world stays
class SdlWindow {
public:
    static std::unique_ptr<SdlWindow> Create(const WindowSettings& settings = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Makes the world's renderer draw into this window (a GL backend that follows the window's size).
    // False (logged) when the context cannot draw.
    bool AttachTo(World& world);
    // Puts the null backend back, freeing the GL resources while the context still exists.
    void Detach(World& world);

    // Handles waiting events; false once the player asked to close the window.
    bool PumpEvents();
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
