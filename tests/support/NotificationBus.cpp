#include "support/NotificationBus.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>

namespace tavrin::test {

namespace {

// GDBus checks incoming calls against these signatures before OnCall sees them, so the argument
// positions read there must match this text.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Anyone may own and call anything: the bus lives for one test.
constexpr const char* kConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIR@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

// Lives on the service thread's stack and reaches OnCall as its user data.
struct NotificationBus::Loop {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::vector<GDBusMethodInvocation*> held;  // the unresponsive service's unanswered calls
    NotificationBus* owner = nullptr;
    // Starts at 1, as 0 is not a valid notification id in the protocol.
    guint32 nextId = 1;
};

namespace {

void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data);

}  // namespace

NotificationBus::NotificationBus(Service service) : service_(service)
{
    StartDaemon();
    // error_ is already set here, so the environment stays as it was and no thread starts.
    if (!ok()) return;
    sessionBus_.emplace("DBUS_SESSION_BUS_ADDRESS", address_.c_str());
    if (service_ == Service::None) return;
    std::promise<std::string> started;
    auto startedFuture = started.get_future();
    thread_ = std::thread([this, &started] {
        Loop loop;
        loop.owner = this;
        loop.context = g_main_context_new();
        // Must come before the object is registered: GDBus delivers method calls to the context
        // that is the thread's default at registration, and this is the one the main loop runs.
        g_main_context_push_thread_default(loop.context);
        GError* failure = nullptr;
        // GLib's shared session connection would end the process when the bus goes away; one
        // opened by address does not do so by default.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &failure);
        GDBusNodeInfo* node = connection ? g_dbus_node_info_new_for_xml(kInterface, &failure) : nullptr;
        static const GDBusInterfaceVTable vtable{OnCall, nullptr, nullptr, {}};
        if (node &&
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                              node->interfaces[0], &vtable, &loop, nullptr, &failure)) {
            // DBUS_NAME_FLAG_DO_NOT_QUEUE: the name is ours at once or not at all.
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &failure);
            if (reply) g_variant_unref(reply);
        }
        // Each step above runs only if the one before it succeeded, so failure holds at most the
        // first error.
        std::string problem = failure ? failure->message : "";
        if (failure) g_error_free(failure);
        if (problem.empty()) {
            loop.loop = g_main_loop_new(loop.context, FALSE);
            {
                // Stop reads loop_ from another thread, hence the lock. The pointer is set before
                // the promise lets the constructor return.
                std::lock_guard lock(mutex_);
                loop_ = &loop;
            }
            started.set_value("");
            g_main_loop_run(loop.loop);
            g_main_loop_unref(loop.loop);
        } else {
            started.set_value("the notification service did not start: " + problem);
        }
        for (GDBusMethodInvocation* call : loop.held) g_object_unref(call);
        if (node) g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        // Runs what is still pending without blocking, so cleanup queued by the close gets its
        // turn before the context is released.
        while (g_main_context_iteration(loop.context, FALSE)) {
        }
        g_main_context_pop_thread_default(loop.context);
        g_main_context_unref(loop.context);
    });
    // Waits for the thread's report, so a test never meets a half-started service; an empty text
    // leaves ok() true.
    error_ = startedFuture.get();
}

NotificationBus::~NotificationBus()
{
    Stop();
}

void NotificationBus::StartDaemon()
{
    std::string config = kConfig;
    // The configuration names only a directory. The daemon picks the socket name inside it, which
    // is why the address has to be read back.
    config.replace(config.find("@DIR@"), 5, dir_.path().string());
    const std::string configFile = (dir_.path() / "bus.conf").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(configFile) << config;

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        error_ = "no pipe for the bus address";
        return;
    }
    // The child keeps the pipe's write end under the same number across exec, so the number can be
    // passed as an argument.
    const std::string addressFd = "--print-address=" + std::to_string(pipeFds[1]);
    const std::string configArg = "--config-file=" + configFile;
    daemonPid_ = ::fork();
    if (daemonPid_ == 0) {
        ::close(pipeFds[0]);
        // Its own complaints (no fd limit for a user, say) go to a file beside its configuration.
        const int log = ::open((dir_.path() / "bus.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) ::dup2(log, STDERR_FILENO);
        ::execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nosyslog", configArg.c_str(), addressFd.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The daemon prints its address once it listens.
    pollfd entry{pipeFds[0], POLLIN, 0};
    char buffer[512];
    // With the parent's write end closed, a daemon that exits early gives end of file and ends the
    // wait at once. The 10 seconds apply to each poll, not to the whole loop.
    while (address_.find('\n') == std::string::npos && ::poll(&entry, 1, 10'000) > 0) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        address_.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeFds[0]);
    if (const auto end = address_.find('\n'); end != std::string::npos) {
        address_.resize(end);
    } else {
        error_ = "dbus-daemon did not start (is it installed?)";
        address_.clear();
    }
}

void NotificationBus::Stop()
{
    // A pid of -1, left by a failed fork or an earlier stop, must not reach kill, which would take
    // it to mean every process it may signal.
    if (daemonPid_ > 0) {
        ::kill(daemonPid_, SIGTERM);
        ::waitpid(daemonPid_, nullptr, 0);
        daemonPid_ = -1;
    }
    {
        std::lock_guard lock(mutex_);
        // Null when no service was wanted or it failed to start.
        if (loop_) g_main_loop_quit(loop_->loop);
    }
    // A service that failed to start leaves a finished thread, which still has to be joined before
    // its std::thread is destroyed.
    if (thread_.joinable()) thread_.join();
    sessionBus_.reset();
}

void NotificationBus::Record(Notified call)
{
    std::lock_guard lock(mutex_);
    notified_.push_back(std::move(call));
}

std::vector<NotificationBus::Notified> NotificationBus::notified() const
{
    // The copy lets a test inspect the calls while the service thread keeps adding to the list.
    std::lock_guard lock(mutex_);
    return notified_;
}

namespace {

void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
{
    auto& loop = *static_cast<NotificationBus::Loop*>(data);
    const std::string name = method;
    if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(ssss)", "test", "tavrin", "1.0", "1.2"));
    } else if (name == "GetCapabilities") {
        // The ^as format reads a C array up to its null entry.
        const gchar* capabilities[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
    } else if (name == "Notify") {
        const gchar* app = nullptr;
        const gchar* title = nullptr;
        const gchar* body = nullptr;
        // Notify passes the application name, replaced id, icon, title and body in that order,
        // hence 0, 3 and 4. The &s format borrows the text from parameters, so it has to be copied
        // before the invocation is answered.
        g_variant_get_child(parameters, 0, "&s", &app);
        g_variant_get_child(parameters, 3, "&s", &title);
        g_variant_get_child(parameters, 4, "&s", &body);
        // Recorded before the answer goes out, so a client that has its reply can rely on the call
        // being in notified().
        loop.owner->Record({app, title, body});
        if (loop.owner->unresponsive()) {
            loop.held.push_back(G_DBUS_METHOD_INVOCATION(g_object_ref(invocation)));
        } else {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", loop.nextId++));
        }
    } else if (name == "CloseNotification") {
        loop.owner->RecordClose();
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                   method);
    }
}

}  // namespace

}  // namespace tavrin::test
