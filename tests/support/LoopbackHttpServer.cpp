/*
 * Runs a small HTTP responder on a thread of its own. The constructor binds the socket before it
 * starts the thread, so the port is settled by the time url() can be called. Serve takes one
 * connection at a time and polls for the next, which lets the stop flag set by the destructor end
 * the loop before the join.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace tavrin::test {

namespace {

int Listen(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

bool Readable(int fd, int millis)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, millis) > 0;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Mode mode, int status, std::string body)
    : mode_(mode), status_(status), body_(std::move(body))
{
    listener_ = Listen(port_);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop_ = true;
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string LoopbackHttpServer::ClosedPortUrl()
{
    int port = 0;
    const int fd = Listen(port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/config";
}

void LoopbackHttpServer::Serve()
{
    std::vector<int> held;  // silent connections stay open until the server stops
    while (!stop_) {
        // The 20 ms limit keeps an idle server from blocking in accept, so it soon looks at stop_
        // again.
        if (listener_ < 0 || !Readable(listener_, 20)) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++requests_;
        // The request head: read until the blank line (or nothing more comes).
        std::string request;
        char buffer[4096];
        // The blank line may arrive split over two reads, so the search covers everything received
        // so far.
        while (request.find("\r\n\r\n") == std::string::npos && Readable(client, 1000)) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        if (mode_ == Mode::Silent) {
            held.push_back(client);
            continue;
        }
        std::string answer =
            "HTTP/1.1 " + std::to_string(status_) + " Answer\r\nContent-Type: application/json\r\n" +
            "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        size_t sent = 0;
        while (sent < answer.size() && !stop_) {
            // send may take only part of the answer, so sent keeps the offset. MSG_NOSIGNAL makes
            // a closed peer an error return instead of a SIGPIPE, which would end the test
            // process.
            const ssize_t wrote = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) break;
            sent += static_cast<size_t>(wrote);
        }
        ::close(client);
    }
    for (int client : held) ::close(client);
}

}  // namespace tavrin::test
