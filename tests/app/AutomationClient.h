#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavrin::test {

// A game started with --automation and talked to as a client does: one command line in, one answer
// line out. Its log goes to /dev/null; TAVRIN_CONTENT_DIR is removed, so the game finds its content
// the way an installed one does. The game is told to quit (and then killed) when this goes.
class AutomationClient {
public:
    AutomationClient(const std::filesystem::path& binary, const std::vector<std::string>& arguments);
    ~AutomationClient();
    AutomationClient(const AutomationClient&) = delete;
    AutomationClient& operator=(const AutomationClient&) = delete;

    bool IsRunning() const { return pid_ > 0; }
    // The answer, or {"ok": false, "error": "..."} when the game is gone.
    nlohmann::json Send(const nlohmann::json& command);
    // Sends quit and waits for the exit status (-1 when it did not exit by itself).
    int Quit();

private:
    int pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string pending_;
};

}  // namespace tavrin::test
