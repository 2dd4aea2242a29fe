/*
 * Puts the condition, its place and an optional message into one error line, logs it, and aborts
 * only when NDEBUG is not defined; otherwise control returns to the caller.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line)
{
    std::string text = "Broken invariant at " + std::string(file) + ":" + std::to_string(line) + ": " +
                       std::string(condition);
    if (!message.empty()) text += " (" + std::string(message) + ")";
    Log::Error(text);
#ifndef NDEBUG
    std::abort();
#endif
}

}  // namespace engine::detail
