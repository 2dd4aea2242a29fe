/*
 * Runs the game as a child process, with one pipe to its input and another from its output. Send
 * writes one line and blocks until a whole answer line has come back; Quit and the destructor end
 * the child and reap it. A positive pid_ marks a child not yet reaped, and the methods check it
 * first.
 */
#include "AutomationClient.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace tavrin::test {

AutomationClient::AutomationClient(const std::filesystem::path& binary,
                                   const std::vector<std::string>& arguments)
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        unsetenv("TAVRIN_CONTENT_DIR");
        std::vector<std::string> all{binary.string(), "--automation"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers are taken after the last insert, since growing the vector would move the
        // strings they point into.
        for (std::string& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent drops the child's ends; while it held out[1], read would not see end of file
    // after the game exits.
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
    // Writing to a game that has exited then returns an error, which Send reports, instead of
    // killing the test process.
    std::signal(SIGPIPE, SIG_IGN);
}

AutomationClient::~AutomationClient()
{
    if (pid_ > 0) Quit();
    if (pid_ > 0) {  // still running after quit
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (toGame_ >= 0) close(toGame_);
    if (fromGame_ >= 0) close(fromGame_);
}

nlohmann::json AutomationClient::Send(const nlohmann::json& command)
{
    const nlohmann::json gone{{"ok", false}, {"error", "the game is gone"}};
    if (pid_ <= 0) return gone;
    const std::string line = command.dump() + "\n";
    if (write(toGame_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return gone;
    // A minute of wall time per answer is far more than any command here takes.
    for (;;) {
        // Bytes past the newline stay in pending_ for the next call. Text that is not JSON comes
        // back as a discarded value, not an exception.
        if (auto end = pending_.find('\n'); end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return nlohmann::json::parse(answer, nullptr, false);
        }
        pollfd ready{fromGame_, POLLIN, 0};
        if (poll(&ready, 1, 60'000) <= 0) return gone;
        char buffer[65536];
        const ssize_t got = read(fromGame_, buffer, sizeof buffer);
        if (got <= 0) return gone;
        pending_.append(buffer, static_cast<size_t>(got));
    }
}

int AutomationClient::Quit()
{
    if (pid_ <= 0) return -1;
    Send({{"cmd", "quit"}});
    close(toGame_);
    toGame_ = -1;
    int status = 0;
    // Up to 300 waits of 0.1 s, about 30 s. On timeout pid_ stays set, so the destructor can still
    // kill and reap the child.
    for (int waited = 0; waited < 300; ++waited) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(100'000);
    }
    return -1;
}

}  // namespace tavrin::test
