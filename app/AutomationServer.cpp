/*
 * Carries automation commands to a running game over one loopback TCP client, with all the work
 * done inside calls to Poll. Received bytes gather in pending_ until a newline; Answer then hands
 * the line to the driver and writes the reply back on the same socket. Listen has to succeed
 * first, as Poll returns at once without a listener. A half-received line survives between polls,
 * but Drop clears it so that the next client starts on an empty one.
 */
#include "app/AutomationServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/AutomationCommand.h"
#include "app/AutomationDriver.h"

namespace app {

namespace {

bool SetNonBlocking(int fd)
{
    return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK) == 0;
}

// Writes all of it; the client reads answers as they come, so this waits briefly at most.
bool SendAll(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE, which by
        // default ends the process.
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            // The limit of 1000 ms is for each wait, so it starts again whenever the client has
            // taken some bytes.
            if (poll(&writable, 1, 1000) <= 0) return false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
    return true;
}

}  // namespace

AutomationServer::~AutomationServer()
{
    Drop();
    if (listener_ >= 0) close(listener_);
}

bool AutomationServer::Listen(uint16_t port, std::string& error)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        error = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0 || !SetNonBlocking(listener_)) {
        // The message is built before close, which may overwrite errno.
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        close(listener_);
        listener_ = -1;
        return false;
    }
    // Reads the bound port back, since for port 0 the system picks the number.
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
}

void AutomationServer::Drop()
{
    if (client_ >= 0) close(client_);
    client_ = -1;
    pending_.clear();
    overlong_ = false;
}

void AutomationServer::Answer(AutomationDriver& driver, const std::string& line)
{
    // An overlong line arrives here with pending_ already emptied, so without the flag test it
    // would pass for blank and get no refusal.
    if (!overlong_ && line.find_first_not_of(" \t\r") == std::string::npos) return;
    std::string answer =
        (overlong_ ? AutomationDriver::RefusalLine(OverlongLineError()) : driver.HandleLine(line)) + "\n";
    if (!SendAll(client_, answer)) Drop();
}

void AutomationServer::Poll(AutomationDriver& driver)
{
    if (listener_ < 0) return;
    if (client_ < 0) {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
        // asked for here.
        client_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client_ < 0) return;
        int on = 1;
        setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = recv(client_, buffer, sizeof buffer, 0);
        if (n == 0) {
            Drop();  // the client hung up; the next one may connect
            return;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) Drop();
            return;
        }
        // Answer can drop the client midway; the test of client_ then leaves the rest of the
        // buffer unhandled.
        for (ssize_t i = 0; i < n && client_ >= 0; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                Answer(driver, pending_);  // a line past the limit was dropped as it came, and is refused
                pending_.clear();
                overlong_ = false;
                if (driver.quitRequested()) return;
            } else if (!overlong_) {
                pending_.push_back(c);
                // A line of exactly the limit still passes; the next byte marks it overlong.
                if (pending_.size() > kMaxAutomationLineBytes) {
                    overlong_ = true;
                    pending_.clear();
                }
            }
        }
        if (client_ < 0) return;
    }
}

}  // namespace app
