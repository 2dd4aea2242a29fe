/*
 * Starts Xvfb as a child process and runs shell commands against its display. The constructor
 * tries display numbers in turn, skipping those with a socket or lock file, until a server's own
 * socket appears. The destructor ends the server and reaps it.
 */
#include "support/VirtualDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace tavrin::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

VirtualDisplay::VirtualDisplay()
{
    if (!OnPath("Xvfb")) return;
    // The process id spreads the starting number over 140 to 179, so parallel tests seldom begin
    // at the same one; process 1005 starts at 145.
    for (int number = 140 + getpid() % 40; number < 200 && pid_ < 0; ++number) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
            fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            continue;
        display_ = ":" + std::to_string(number);
        pid_ = fork();
        if (pid_ == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "800x1100x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
        // Waits up to about 10 seconds, 100 times 100 ms. If the socket never appears, Stop resets
        // pid_ and the loop tries the next number.
        for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(100ms);
        if (!fs::exists(socket)) Stop();
    }
}

VirtualDisplay::~VirtualDisplay()
{
    Stop();
}

std::string VirtualDisplay::Run(const std::string& command) const
{
    FILE* pipe = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return "";
    char line[256] = {};
    std::string first = std::fgets(line, sizeof line, pipe) ? line : "";
    pclose(pipe);
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
    return first;
}

bool VirtualDisplay::OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

void VirtualDisplay::Stop()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace tavrin::test
