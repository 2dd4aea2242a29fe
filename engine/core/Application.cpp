/*
 * Keeps one process-wide record of application facts, pause flags, the quit request and the URL
 * opener behind static functions. Pausing has two independent causes, and both setters go through
 * ChangePause, which signals only when the combined result flips. A quit request is just a flag
 * that stays up until ClearQuitRequest lowers it.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

struct ApplicationState {
    std::string productName = "Tavrin";
    std::string identifier = "com.tavrin.hideandseek";
    std::string version = "0.1";
    bool pausedInFront = false;
    bool background = false;
    bool quit = false;
    std::string lastUrl;
    Application::UrlOpener opener;
    Signal<bool> pauseChanged;
};

// Built on first use, so it is ready even when called during static initialisation of other code.
ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

}  // namespace

const std::string& Application::productName()
{
    return State().productName;
}
const std::string& Application::identifier()
{
    return State().identifier;
}
const std::string& Application::version()
{
    return State().version;
}
bool Application::isPaused()
{
    return State().pausedInFront || State().background;
}
bool Application::isInBackground()
{
    return State().background;
}
const std::string& Application::lastOpenedURL()
{
    return State().lastUrl;
}
Signal<bool>& Application::pauseChanged()
{
    return State().pauseChanged;
}
void Application::Quit()
{
    if (!State().quit) Log::Info("Application: quit requested");
    State().quit = true;
}
bool Application::quitRequested()
{
    return State().quit;
}
void Application::ClearQuitRequest()
{
    State().quit = false;
}
void Application::SetUrlOpener(UrlOpener opener)
{
    State().opener = std::move(opener);
}

void Application::OpenURL(const std::string& url)
{
    State().lastUrl = url;
    if (State().opener) {
        State().opener(url);
    } else {
        Log::Info("Open URL: " + url);
    }
}

namespace {

template <class Change>
void ChangePause(Change change)
{
    // Going to the background while already paused in front changes a flag but not the result, so
    // nothing is raised.
    const bool before = Application::isPaused();
    change(State());
    // The flag is stored first, so listeners that call isPaused already see the new state.
    if (Application::isPaused() != before) State().pauseChanged.Invoke(!before);
}

}  // namespace

void Application::SetPaused(bool paused)
{
    ChangePause([paused](ApplicationState& state) { state.pausedInFront = paused; });
}

void Application::SetInBackground(bool background)
{
    ChangePause([background](ApplicationState& state) { state.background = background; });
}

}  // namespace engine
