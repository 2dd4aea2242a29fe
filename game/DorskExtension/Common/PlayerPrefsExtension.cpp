/*
 * Converts booleans and date-times to the ints and strings that engine::PlayerPrefs holds, and
 * back. Dates pass through JsonDateTime in both directions, so a change to that text form also
 * affects values already saved. A failed read returns the caller's default and writes nothing
 * back.
 */
#include "game/DorskExtension/Common/PlayerPrefsExtension.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/JsonDateTime.h"

namespace DorskExtension::Common {

void PlayerPrefsExtension::SetBool(std::string_view key, bool value)
{
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

bool PlayerPrefsExtension::GetBool(std::string_view key, bool defaultValue)
{
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefsExtension::SetDateTime(std::string_view key, const DateTime& value)
{
    engine::PlayerPrefs::SetString(key, JsonDateTime(value).ToJson());
}

DateTime PlayerPrefsExtension::GetDateTime(std::string_view key, const DateTime& defaultValue)
{
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) return defaultValue;
    const std::optional<JsonDateTime> stored = JsonDateTime::FromJson(text);
    // Either of two steps can leave this empty: the text may not parse, or the parsed number may
    // not unpack to a DateTime.
    const std::optional<DateTime> time = stored ? JsonDateTime::Unpack(stored->value) : std::nullopt;
    if (!time) {
        // Keeps a long damaged value from filling the log: 65 characters are shown as the first 64
        // and an ellipsis.
        constexpr std::size_t kShown = 64;
        engine::Log::Warning("PlayerPrefsExtension: '" + std::string(key) + "' holds \"" +
                             text.substr(0, kShown) + (text.size() > kShown ? "...\"" : "\"") +
                             ", which is not a stored date; using the default");
        return defaultValue;
    }
    return *time;
}

}  // namespace DorskExtension::Common
