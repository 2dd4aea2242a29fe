/*
 * Looks up settings in the process environment, treating a variable set to nothing like an absent
 * one.
 */
#include "engine/services/Settings.h"

#include <cstdlib>

namespace engine::services {

std::string Setting(const char* name, std::string_view fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

}  // namespace engine::services
