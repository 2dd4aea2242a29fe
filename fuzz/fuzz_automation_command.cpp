// Automation command lines: the parser must refuse anything that is not a command, never crash, and
// never quote more than a short prefix of what it was given.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AutomationCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    auto command =
        app::ParseAutomationCommand(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!command && (error.empty() || error.size() > 200)) std::abort();
    if (command && (command->name.empty() || !command->args.is_object())) std::abort();
    return 0;
}
