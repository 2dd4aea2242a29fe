// Animator controllers read from text: a controller or null, whatever the bytes.
#include <cstdint>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    engine::AnimatorController::FromJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                         "fuzz.json");
    return 0;
}
