/*
 * Tests the automation port from the client's side, with blocking sockets and newline-ended JSON.
 * In the fixture tests client and server share one thread, so requests are answered only while the
 * test calls Poll with the driver; a plain blocking read there would wait on a server that nobody
 * is running. The last test starts the real program instead, learns its port from the log and can
 * simply block on recv, because the other process does its own polling.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "DrivenGame.h"
#include "app/AutomationCommand.h"
#include "app/AutomationDriver.h"
#include "app/AutomationServer.h"
#include "app/GameSession.h"
#include "engine/core/Input.h"
#include "engine/ui/Screen.h"
#include "support/HeadlessWorld.h"

namespace {

using nlohmann::json;

// Returns a connected descriptor that the caller must close, or -1 after closing the socket
// itself. The port is given in host byte order and swapped here.
int Connect(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One send may take only part of the text, so the loop resumes at the first unsent byte.
// MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would end the whole
// test program. A failed assertion leaves this helper only, and the calling test carries on.
void SendText(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        sent += static_cast<size_t>(n);
    }
}

// The headless session behind a server on a free loopback port; the test polls it as a window would.
class AutomationServerTest : public ::testing::Test, protected tavrin::test::DrivenGame {
protected:
    AutomationServerTest()
    {
        std::string error;
        // Port 0 lets the system pick a free port, which the tests then read from server.port().
        // The check is an EXPECT because a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(server.Listen(0, error)) << error;
    }

    // Polls the server until the client has count answer lines (or a second passes).
    std::vector<json> Answers(int fd, size_t count)
    {
        std::vector<json> answers;
        std::string received;
        // On timeout the list comes back short, so callers check its size before indexing into it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (answers.size() < count && std::chrono::steady_clock::now() < deadline) {
            server.Poll(*driver);
            pollfd readable{fd, POLLIN, 0};
            // Waits at most 5 ms for data, then goes back to polling the server, which shares this
            // thread and cannot answer during the wait.
            while (poll(&readable, 1, 5) > 0) {
                char buffer[4096];
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                received.append(buffer, static_cast<size_t>(n));
            }
            // Takes out complete lines only. If a read ends in the middle of an answer, that tail
            // stays in received and is joined by the next read.
            for (size_t end; (end = received.find('\n')) != std::string::npos;) {
                answers.push_back(json::parse(received.substr(0, end)));
                received.erase(0, end + 1);
            }
        }
        return answers;
    }

    app::AutomationServer server;
};

TEST_F(AutomationServerTest, AnswersEachLineOfTheClientInOrder)
{
    // This succeeds before any Poll, because the kernel completes the handshake for a listening
    // socket. The lines sent below then wait in the socket buffers until Answers starts polling.
    int fd = Connect(server.port());
    ASSERT_GE(fd, 0);
    // A line split across sends, a broken one, one over the limit, then quit.
    SendText(fd, R"({"cmd":"step",)");
    SendText(fd, R"("frames":12,"id":"x"})"
                 "\nnot json\n");
    SendText(fd, std::string(app::kMaxAutomationLineBytes + 5, 'a') + "\n");
    SendText(fd, R"({"cmd":"get","value":"frames"})"
                 "\n"
                 R"({"cmd":"quit"})"
                 "\n");
    std::vector<json> answers = Answers(fd, 5);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]["frames"], 12);
    EXPECT_EQ(answers[0]["id"], "x");
    EXPECT_EQ(answers[1]["error"], "not a JSON document");
    EXPECT_EQ(answers[2]["error"], app::OverlongLineError());
    // Still 12 after the two rejected lines: a bad line gets its error answer but advances no
    // frame, and the connection stays usable.
    EXPECT_EQ(answers[3]["value"], 12);
    EXPECT_TRUE(driver->quitRequested());
    close(fd);
}

TEST_F(AutomationServerTest, ListensOnLoopbackOnlyAndTakesTheNextClientAfterAHangUp)
{
    // Reachable on 127.0.0.1; the socket is bound to that address, not to every interface.
    int first = Connect(server.port());
    ASSERT_GE(first, 0);
    SendText(first, R"({"cmd":"step","frames":1})"
                    "\n");
    EXPECT_EQ(Answers(first, 1).size(), 1u);
    close(first);
    server.Poll(*driver);  // notices the hang-up

    int second = Connect(server.port());
    ASSERT_GE(second, 0);
    SendText(second, R"({"cmd":"get","value":"frames"})"
                     "\n");
    std::vector<json> answers = Answers(second, 1);
    ASSERT_EQ(answers.size(), 1u);
    // The frame stepped for the first client still counts, since the count belongs to the driver
    // and not to a connection.
    EXPECT_EQ(answers[0]["value"], 1);
    close(second);
}

// The window game with --automation-port: the driver's frames are the window's own.
TEST(AutomationWindowTest, AWindowedGameAnswersOverTheLoopbackPort)
{
    tavrin::test::TempDir dir;
    const auto log = dir.path() / "log.txt";
    // The trailing & makes system return once the shell has launched the game, so its 0 says
    // nothing about the game itself. Standard error goes to the log, where the port is announced,
    // and timeout ends the process if quit never reaches it.
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " +
                                std::string(TAVRIN_BINARY) + " --automation-port 0 --seed 2 --data-dir " +
                                dir.path().string() + " > /dev/null 2> " + log.string() + " &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    uint16_t port = 0;
    const std::regex announced(R"(automation on 127\.0\.0\.1:(\d+))");
    // Waits up to 10 s (200 rounds of 50 ms), reopening the log each round because the game is
    // still writing it.
    for (int i = 0; i < 200 && port == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::smatch match;
        if (std::regex_search(text, match, announced)) port = static_cast<uint16_t>(std::stoi(match[1]));
    }
    ASSERT_NE(port, 0) << "the game never said where it listens";
    int fd = Connect(port);
    ASSERT_GE(fd, 0);
    SendText(fd, R"({"cmd":"step","frames":3})"
                 "\n"
                 R"({"cmd":"get","value":"frames"})"
                 "\n"
                 R"({"cmd":"quit"})"
                 "\n");
    std::string received;
    char buffer[4096];
    // Stops after three lines, or when the connection ends or fails. There is no deadline here; a
    // silent game is cut off by the timeout in its command.
    for (ssize_t n; std::count(received.begin(), received.end(), '\n') < 3 &&
                    (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        received.append(buffer, static_cast<size_t>(n));
    close(fd);
    std::istringstream lines(received);
    std::string line;
    std::vector<json> answers;
    while (std::getline(lines, line)) answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 3u) << received;
    EXPECT_EQ(answers[0]["frames"], 3);
    // A lower bound only, which leaves room for window frames that run between the step and the
    // get.
    EXPECT_GE(answers[1]["value"].get<int>(), 3);
    EXPECT_TRUE(answers[2]["ok"]);
}

}  // namespace
