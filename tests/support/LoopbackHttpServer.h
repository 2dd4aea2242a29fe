#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace tavrin::test {

// A one-thread HTTP server on 127.0.0.1 (a free port) for tests of network clients. Every request gets
// the same answer; in Silent mode connections are accepted and read but never answered.
class LoopbackHttpServer {
public:
    enum class Mode { Answer, Silent };

    LoopbackHttpServer(Mode mode, int status = 200, std::string body = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    int requests() const { return requests_.load(); }

    // An address on 127.0.0.1 where nothing listens.
    static std::string ClosedPortUrl();

private:
    void Serve();

    Mode mode_;
    int status_;
    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace tavrin::test
