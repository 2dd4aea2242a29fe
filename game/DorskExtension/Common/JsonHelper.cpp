/*
 * Builds the warning for unreadable array text, quoting at most its first 64 bytes to keep long
 * input out of the log.
 */
#include "game/DorskExtension/Common/JsonHelper.h"

#include "engine/core/Log.h"

void JsonHelper::WarnUnreadable(std::string_view json, std::string_view why)
{
    constexpr std::size_t kShown = 64;
    engine::Log::Warning("JsonHelper: cannot read \"" + std::string(json.substr(0, kShown)) +
                         (json.size() > kShown ? "...\"" : "\"") + " as an array: " + std::string(why));
}
