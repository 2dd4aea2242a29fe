#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::test {

// One run of the real program, watched from outside as a user would: its exit code, how long it took
// and what it printed.
struct TavrinRun {
    int exitCode = -1;  // -1 when it died of a signal or was killed at the time limit
    bool timedOut = false;
    double seconds = 0.0;
    std::string output;  // standard output and standard error together
};

struct TavrinLaunch {
    std::vector<std::string> arguments;
    // Environment changes: a value sets the variable, none removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    double timeLimitSeconds = 60.0;               // then killed
    std::optional<double> interruptAfterSeconds;  // sends SIGINT, as Ctrl+C does
    // Runs as an unprivileged user when the tests run as root, so that file permissions hold.
    bool unprivileged = false;
    // Largest file the program may write, in bytes (a full disk, as the program sees it).
    std::optional<long> fileSizeLimit;
};

// Starts the program at once; Finish waits for its end (killing it at the launch's time limit, counted
// from the start) and gathers what it printed. A process never finished is killed when this goes.
class TavrinProcess {
public:
    explicit TavrinProcess(const TavrinLaunch& launch);
    ~TavrinProcess();
    TavrinProcess(const TavrinProcess&) = delete;
    TavrinProcess& operator=(const TavrinProcess&) = delete;

    int pid() const { return pid_; }
    // Processor time the program has used so far (user and system), in seconds.
    double CpuSeconds() const;
    // Ctrl+C.
    void Interrupt();
    TavrinRun Finish();

private:
    double Elapsed() const;

    TavrinLaunch launch_;
    std::chrono::steady_clock::time_point started_;
    int pid_ = -1;
    int output_ = -1;
    bool finished_ = false;
};

TavrinRun RunTavrin(const TavrinLaunch& launch);

// The user id the program runs as with `unprivileged` (the tests' own id when they are not root).
unsigned UnprivilegedUid();

}  // namespace tavrin::test
