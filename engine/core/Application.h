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

    // Raised with true when the application goes to the background (focus lost, minimised) and with
    // false when it comes back. Nothing is raised when the state does not change.
    static Signal<bool>& pauseChanged();
    static void SetPaused(bool paused);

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
