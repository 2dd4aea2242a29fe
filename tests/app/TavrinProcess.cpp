/*
 * Runs the program under test as a child process and watches it through a pipe. The constructor
 * forks, the child rearranges its descriptors, environment, limits and user before it execs, and
 * the parent keeps the pipe's read end. Finish drains that pipe until end of file, then reaps the
 * child, so signals go out only while finished_ is false. CpuSeconds reads the child's figures
 * from /proc while it runs.
 */
#include "TavrinProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tavrin::test {

namespace {

constexpr unsigned kNobody = 65534;

[[noreturn]] void StartChild(const TavrinLaunch& launch, int outputFd)
{
    // The pipe is close-on-exec, but descriptors made by dup2 are not, so only these two copies
    // reach the program.
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    close(outputFd);
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    for (const auto& [name, value] : launch.environment) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    // An ignored signal stays ignored across execv, unlike a handler.
    if (launch.fileSizeLimit) {
        // Writes past the limit then fail with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(*launch.fileSizeLimit),
                           static_cast<rlim_t>(*launch.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.unprivileged && geteuid() == 0) {
        // The user id goes last, because giving up root first would make the two group calls fail.
        // A failed drop exits with 126 rather than running the program as root.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    std::vector<char*> argv;
    std::string binary = TAVRIN_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> arguments = launch.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
    // from the test process.
    _exit(127);
}

}  // namespace

unsigned UnprivilegedUid()
{
    return geteuid() == 0 ? kNobody : geteuid();
}

TavrinProcess::TavrinProcess(const TavrinLaunch& launch)
    : launch_(launch), started_(std::chrono::steady_clock::now())
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        StartChild(launch_, pipeFds[1]);
    }
    // While the parent held this write end, read would never report end of file.
    close(pipeFds[1]);
    if (pid_ < 0) {
        close(pipeFds[0]);
        return;
    }
    output_ = pipeFds[0];
}

TavrinProcess::~TavrinProcess()
{
    if (pid_ > 0 && !finished_) {
        kill(pid_, SIGKILL);
        Finish();
    }
}

double TavrinProcess::Elapsed() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void TavrinProcess::Interrupt()
{
    // Once reaped, the process id may belong to another process, so it must not be signalled.
    if (pid_ > 0 && !finished_) kill(pid_, SIGINT);
}

// A launch that failed, or a second call, gives a default run with exit code -1.
TavrinRun TavrinProcess::Finish()
{
    TavrinRun run;
    if (pid_ <= 0 || finished_) return run;
    bool interrupted = false;
    for (;;) {
        double wait = launch_.timeLimitSeconds - Elapsed();
        if (launch_.interruptAfterSeconds && !interrupted)
            wait = std::min(wait, *launch_.interruptAfterSeconds - Elapsed());
        pollfd fd{output_, POLLIN, 0};
        // With a limit of 60 s, an interrupt at 2 s and 0.5 s elapsed, wait is 1.5 and the timeout
        // 1501 ms. The clamp matters because a negative timeout blocks forever.
        const int ready = poll(&fd, 1, static_cast<int>(std::max(wait, 0.0) * 1000.0) + 1);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t got = read(output_, buffer, sizeof buffer);
            if (got <= 0) break;  // the program closed its output: it has ended
            run.output.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (launch_.interruptAfterSeconds && !interrupted && Elapsed() >= *launch_.interruptAfterSeconds) {
            kill(pid_, SIGINT);
            interrupted = true;
        }
        if (Elapsed() >= launch_.timeLimitSeconds) {
            // The loop goes on to end of file, so output already in the pipe is still gathered.
            kill(pid_, SIGKILL);
            run.timedOut = true;
        }
    }
    close(output_);
    int status = 0;
    waitpid(pid_, &status, 0);
    finished_ = true;
    run.seconds = Elapsed();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double TavrinProcess::CpuSeconds() const
{
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the parenthesis and the space, so the first field read is number 3; for "42 (a b) S 1"
    // that is "S".
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stoll(field);
        if (i == 15) {
            system = std::stoll(field);
            break;
        }
    }
    // Both fields count clock ticks: 150 user and 50 system at 100 ticks a second give 2.0.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TavrinRun RunTavrin(const TavrinLaunch& launch)
{
    return TavrinProcess(launch).Finish();
}

}  // namespace tavrin::test
