#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::services {

// The desktop's notification service (libnotify over the D-Bus session bus), driven from a thread of
// its own: the service may be missing or hang, and a frame never waits for it. Notes it could not
// show come back through TakeUnshown, on the caller's thread, so they can be shown another way.
class DesktopNotifier {
public:
    struct Note {
        std::string title;
        std::string message;
    };

    // Whether a session bus can be reached at all (an address in DBUS_SESSION_BUS_ADDRESS, or
    // $XDG_RUNTIME_DIR/bus). Without one no notifier is worth making, and none is started for us.
    static bool SessionBusReachable();

    explicit DesktopNotifier(std::string appName);
    // Returns at once, even while the thread waits on a service that does not answer.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Queues a note; the thread starts with the first one, so a run that shows none never touches D-Bus.
    void Show(Note note);
    // Closes every note shown so far.
    void CloseAll();
    // Moves the notes that could not be shown into `out`; one atomic read when there are none.
    void TakeUnshown(std::vector<Note>& out);
    // Notes the service took so far.
    int shownCount() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    bool started_ = false;
};

}  // namespace engine::services
