#pragma once

#include <string>
#include <string_view>

namespace engine::services {

// A deployment setting: the environment variable when it is set and not empty, else the fallback.
// Settings may hold secrets (keys, unit ids): callers never log what they read.
std::string Setting(const char* name, std::string_view fallback = "");

}  // namespace engine::services
