/*
 * Checks one line of text step by step and turns it into a named command, stopping at the first
 * failed test with a message in error. The size test comes first, so an oversized line is never
 * parsed.
 */
#include "app/AutomationCommand.h"

namespace app {

std::string OverlongLineError()
{
    return "command longer than " + std::to_string(kMaxAutomationLineBytes) + " bytes";
}

std::optional<AutomationCommand> ParseAutomationCommand(std::string_view line, std::string& error)
{
    if (line.size() > kMaxAutomationLineBytes) {
        error = OverlongLineError();
        return std::nullopt;
    }
    nlohmann::json parsed = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        error = "not a JSON document";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "a command is a JSON object";
        return std::nullopt;
    }
    auto name = parsed.find("cmd");
    if (name == parsed.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        error = "a command needs \"cmd\", the command's name";
        return std::nullopt;
    }
    // Braces evaluate left to right, so the name is copied before parsed is moved.
    return AutomationCommand{name->get<std::string>(), std::move(parsed)};
}

}  // namespace app
