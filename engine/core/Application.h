#pragma once

#include <functional>
#include <string>

#include "engine/core/Signal.h"

namespace engine {

// Facts about the running application and the platform calls it makes.
class Application {
public:
    static const std::string& productName();
    static const std::string& identifier();
    static const std::string& version();
    static bool isPaused();

    // Hands the address to the platform (the desktop's browser in play). Headless runs only log it.
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();

    // Paused while in the background or while something in front (a full-screen advertisement) asks
    // for it. Raised with the new state when either changes it; nothing is raised otherwise.
    static Signal<bool>& pauseChanged();
    static void SetPaused(bool paused);
    // The window system's side: focus lost or minimised. Only then do frames and the clock stop; a
    // pause asked for in front still runs frames, so what is in front can count down and be closed.
    static bool isInBackground();
    static void SetInBackground(bool background);

    // Asks the running loop to end after the current frame (the player chose to quit). The window,
    // headless and automation runs stop and exit normally.
    static void Quit();
    static bool quitRequested();
    // For a new run in the same process (tests).
    static void ClearQuitRequest();

    // --- backend side ---
    using UrlOpener = std::function<void(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
};

}  // namespace engine
