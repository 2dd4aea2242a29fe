#pragma once

#include <sys/types.h>

#include <string>

namespace tavrin::test {

// A virtual X display of its own (Xvfb, 800 x 1100), so a test can open windows, move the keyboard
// focus as a window manager would and look at the screen. Not running when Xvfb is missing.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& name() const { return display_; }

    // Runs an X command line on this display and returns the first line it printed.
    std::string Run(const std::string& command) const;

    static bool OnPath(const std::string& program);

private:
    void Stop();

    std::string display_;
    pid_t pid_ = -1;
};

}  // namespace tavrin::test
