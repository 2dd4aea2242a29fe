#pragma once

#include <cstdint>
#include <string>

namespace app {

class AutomationDriver;

// The automation protocol over a loopback TCP connection, for a game running in a window: listens
// on 127.0.0.1 only (never another interface), one client at a time, one JSON command per line in and
// one answer per line out, exactly as on standard input. Poll does what is waiting without ever
// blocking the frame; a command that steps frames runs them through the window's own loop.
class AutomationServer {
public:
    AutomationServer() = default;
    ~AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // False, with the reason in error, when the port cannot be listened on. Port 0 takes a free one.
    bool Listen(uint16_t port, std::string& error);
    uint16_t port() const { return port_; }
    // Accepts a waiting client, reads what it sent and answers every complete line.
    void Poll(AutomationDriver& driver);

private:
    void Drop();
    void Answer(AutomationDriver& driver, const std::string& line);

    int listener_ = -1;
    int client_ = -1;
    uint16_t port_ = 0;
    std::string pending_;    // bytes of the line being received
    bool overlong_ = false;  // the line being received is past the limit and is being dropped
};

}  // namespace app
