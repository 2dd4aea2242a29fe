#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// One line of the automation protocol: a JSON object with a "cmd" name and the command's own
// fields, e.g. {"cmd":"tap","path":"GUIController/HomeGUI/PlayButton"}. An optional "id" (any JSON
// value) is echoed in the answer so a client can pair answers with commands.
struct AutomationCommand {
    std::string name;
    nlohmann::json args;  // the whole object, "cmd" included
};

// Longer lines are refused unread, so a runaway client cannot make the game hold gigabytes.
constexpr size_t kMaxAutomationLineBytes = 1 << 20;

// The refusal of a line longer than kMaxAutomationLineBytes.
std::string OverlongLineError();

// Parses one line (no trailing newline). On failure returns nothing and sets error to one short
// sentence; nothing in it quotes more than a short prefix of the line.
std::optional<AutomationCommand> ParseAutomationCommand(std::string_view line, std::string& error);

}  // namespace app
