// Level map files: any text is either a map that passed every check or one error line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/levels/LevelMap.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::string error;
    auto map =
        content::LevelMap::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    if (!map && error.empty()) std::abort();
    if (map && !error.empty()) std::abort();
    if (error.find('\n') != std::string::npos) std::abort();
    return 0;
}
