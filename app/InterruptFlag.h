#pragma once

namespace app {

// Ctrl+C (SIGINT) and SIGTERM during a headless run: the first one asks the run to stop at the end of
// its frame, so it still prints its summary; a second one ends the process at once.
class InterruptFlag {
public:
    static void Install();
    static bool IsRaised();
};

}  // namespace app
