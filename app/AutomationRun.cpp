#include "app/AutomationRun.h"

#include <cstdio>
#include <string>

#include "app/AutomationDriver.h"
#include "app/GameSession.h"
#include "engine/core/Application.h"

namespace app {

namespace {

// Reads one line without its newline. Of a line over the limit only one byte past the limit is kept
// (enough for the parser to refuse it), the rest is read and dropped, so memory stays bounded. False
// at the end of input with nothing read.
bool ReadLine(std::FILE* input, std::string& line)
{
    line.clear();
    bool any = false;
    for (int c; (c = std::fgetc(input)) != EOF;) {
        any = true;
        if (c == '\n') return true;
        if (line.size() <= kMaxAutomationLineBytes) line.push_back(static_cast<char>(c));
    }
    return any;
}

}  // namespace

int RunAutomation(const Options& options, std::FILE* input, std::FILE* output)
{
    auto clock = std::make_shared<engine::SteppedClock>();
    GameSession session(options, clock);
    if (!session.StartFailure().empty()) {
        std::fprintf(stderr, "tavrin: %s\n", session.StartFailure().c_str());
        return 2;
    }
    AutomationDriver driver(session, [&] {
        clock->Advance(1.0 / 60.0);
        session.world().RunFrame();
        return true;
    });
    std::string line;
    bool failed = false;
    while (!driver.quitRequested() && !engine::Application::quitRequested() && ReadLine(input, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string answer = driver.HandleLine(line);
        std::fputs(answer.c_str(), output);
        std::fputc('\n', output);
        std::fflush(output);
        if (!session.DataFailure().empty()) failed = true;
    }
    return session.errors() == 0 && !failed ? 0 : 1;
}

}  // namespace app
