#pragma once

#include <string_view>

#include "game/DorskExtension/Common/DateTime.h"

namespace DorskExtension::Common {

// Booleans and date-times over the preference store (engine::PlayerPrefs).
class PlayerPrefsExtension {
public:
    // Stored as the int 1 or 0.
    static void SetBool(std::string_view key, bool value);
    // True exactly when the stored int is 1: any other stored number reads as false. A missing key, or
    // one holding another type, gives the default.
    static bool GetBool(std::string_view key, bool defaultValue);

    // Stored as the string {"value":N}, N being the JsonDateTime packed form.
    static void SetDateTime(std::string_view key, const DateTime& value);
    // A missing or empty key gives the default; so does a stored text that is not such a date, with a
    // warning.
    static DateTime GetDateTime(std::string_view key, const DateTime& defaultValue);
};

}  // namespace DorskExtension::Common
