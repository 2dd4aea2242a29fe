#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/HeadlessWorld.h"
#include "support/ScopedEnv.h"

namespace tavrin::test {

// A private D-Bus session bus (a dbus-daemon of its own, in a temporary folder) made the process's
// session bus for its lifetime, optionally with a desktop notification service on it that records
// what it is asked. Unresponsive takes Notify calls and never answers them, as a hung service would.
class NotificationBus {
public:
    enum class Service { None, Answers, Unresponsive };

    struct Notified {
        std::string app;
        std::string title;
        std::string body;
    };

    explicit NotificationBus(Service service);
    // Ends the bus first, so a caller still waiting on the unresponsive service gets its error.
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    // False (with the reason in error()) when the bus or the service could not be started.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::vector<Notified> notified() const;
    int closed() const { return closed_.load(); }

    // Called from the service's thread.
    struct Loop;
    void Record(Notified call);
    void RecordClose() { ++closed_; }
    bool unresponsive() const { return service_ == Service::Unresponsive; }

private:
    void StartDaemon();
    void Stop();

    Service service_;
    TempDir dir_;
    std::string address_;
    std::string error_;
    int daemonPid_ = -1;
    std::optional<ScopedEnv> sessionBus_;
    mutable std::mutex mutex_;
    std::vector<Notified> notified_;
    std::atomic<int> closed_{0};
    Loop* loop_ = nullptr;
    std::thread thread_;
};

}  // namespace tavrin::test
