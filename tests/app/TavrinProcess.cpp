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

namespace tavrin::test {

namespace {

constexpr unsigned kNobody = 65534;

[[noreturn]] void StartChild(const TavrinLaunch& launch, int outputFd)
{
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
    if (launch.fileSizeLimit) {
        // Writes past the limit then fail with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(*launch.fileSizeLimit),
                           static_cast<rlim_t>(*launch.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    std::vector<char*> argv;
    std::string binary = TAVRIN_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> arguments = launch.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

}  // namespace

unsigned UnprivilegedUid()
{
    return geteuid() == 0 ? kNobody : geteuid();
}

TavrinRun RunTavrin(const TavrinLaunch& launch)
{
    TavrinRun run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        StartChild(launch, pipeFds[1]);
    }
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        return run;
    }
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    bool interrupted = false;
    for (;;) {
        double wait = launch.timeLimitSeconds - elapsed();
        if (launch.interruptAfterSeconds && !interrupted)
            wait = std::min(wait, *launch.interruptAfterSeconds - elapsed());
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(std::max(wait, 0.0) * 1000.0) + 1);
        if (ready > 0) {
            char buffer[4096];
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0) break;  // the program closed its output: it has ended
            run.output.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (launch.interruptAfterSeconds && !interrupted && elapsed() >= *launch.interruptAfterSeconds) {
            kill(child, SIGINT);
            interrupted = true;
        }
        if (elapsed() >= launch.timeLimitSeconds) {
            kill(child, SIGKILL);
            run.timedOut = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.seconds = elapsed();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tavrin::test
