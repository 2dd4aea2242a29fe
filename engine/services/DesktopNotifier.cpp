#include "engine/services/DesktopNotifier.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <variant>

namespace engine::services {

namespace {
struct CloseAllTask {};
using Task = std::variant<DesktopNotifier::Note, CloseAllTask>;

// libnotify keeps process-wide state (its name, its proxy); two notifiers never call it at once.
std::mutex& LibnotifyMutex()
{
    static std::mutex mutex;
    return mutex;
}
}  // namespace

// Lives as long as the thread: a thread stuck in a call to a hung service outlives the notifier.
struct DesktopNotifier::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    std::vector<Note> unshown;
    std::atomic<bool> hasUnshown{false};
    std::atomic<int> shown{0};
    bool stop = false;
    std::string appName;
};

namespace {

// The session bus, set not to end the process when it goes away (GLib's default for a bus), with
// libnotify set up on it. Null when there is no bus; a bus closed since an earlier notifier is dropped
// and reached anew.
// GLib hands events (a closed bus, a closed notification) to the process's default main context,
// which nothing else here runs; running it keeps them from piling up and lets a closed bus go.
void RunPendingEvents()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

GDBusConnection* ConnectLibnotify(const std::string& appName)
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus && g_dbus_connection_is_closed(bus)) {
        g_object_unref(bus);
        if (notify_is_initted()) notify_uninit();
        RunPendingEvents();
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    }
    if (!bus) return nullptr;
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    if (!notify_is_initted() && !notify_init(appName.c_str())) {
        g_object_unref(bus);
        return nullptr;
    }
    return bus;
}

bool ServiceAnswers()
{
    char* name = nullptr;
    const bool answers = notify_get_server_info(&name, nullptr, nullptr, nullptr);
    g_free(name);
    return answers;
}

void Work(const std::shared_ptr<DesktopNotifier::Shared>& shared)
{
    bool checked = false;
    bool available = false;
    GDBusConnection* bus = nullptr;
    std::vector<NotifyNotification*> shown;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stop || !shared->tasks.empty(); });
            if (shared->stop) break;
            task = std::move(shared->tasks.front());
            shared->tasks.pop_front();
        }
        std::lock_guard libnotify(LibnotifyMutex());
        RunPendingEvents();
        if (std::holds_alternative<CloseAllTask>(task)) {
            for (NotifyNotification* notification : shown) {
                notify_notification_close(notification, nullptr);
                g_object_unref(notification);
            }
            shown.clear();
            continue;
        }
        auto& note = std::get<DesktopNotifier::Note>(task);
        if (!checked) {
            checked = true;
            bus = ConnectLibnotify(shared->appName);
            available = bus && ServiceAnswers();
        }
        bool ok = false;
        if (available) {
            NotifyNotification* notification =
                notify_notification_new(note.title.c_str(), note.message.c_str(), nullptr);
            ok = notify_notification_show(notification, nullptr);
            if (ok) {
                shown.push_back(notification);
                ++shared->shown;
            } else {
                g_object_unref(notification);
            }
        }
        if (!ok) {
            std::lock_guard lock(shared->mutex);
            shared->unshown.push_back(std::move(note));
            shared->hasUnshown = true;
        }
    }
    std::lock_guard libnotify(LibnotifyMutex());
    for (NotifyNotification* notification : shown) g_object_unref(notification);
    if (bus) g_object_unref(bus);
}

}  // namespace

bool DesktopNotifier::SessionBusReachable()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) return *address != '\0';
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

DesktopNotifier::DesktopNotifier(std::string appName) : shared_(std::make_shared<Shared>())
{
    shared_->appName = std::move(appName);
}

DesktopNotifier::~DesktopNotifier()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
}

void DesktopNotifier::Show(Note note)
{
    std::lock_guard lock(shared_->mutex);
    shared_->tasks.push_back(std::move(note));
    if (!started_) {
        started_ = true;
        // Detached: the destructor must not wait on a call into a service that may never answer.
        std::thread([shared = shared_] { Work(shared); }).detach();
    }
    shared_->wake.notify_one();
}

void DesktopNotifier::CloseAll()
{
    std::lock_guard lock(shared_->mutex);
    if (!started_) return;
    shared_->tasks.push_back(CloseAllTask{});
    shared_->wake.notify_one();
}

void DesktopNotifier::TakeUnshown(std::vector<Note>& out)
{
    if (!shared_->hasUnshown.load()) return;
    std::lock_guard lock(shared_->mutex);
    for (Note& note : shared_->unshown) out.push_back(std::move(note));
    shared_->unshown.clear();
    shared_->hasUnshown = false;
}

int DesktopNotifier::shownCount() const
{
    return shared_->shown.load();
}

}  // namespace engine::services
