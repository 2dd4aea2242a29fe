// The level catalogue file: any bytes are either a playable list of levels or one error line naming
// the file; never a crash, never an empty list accepted.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/FuzzInputFile.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const auto file = WriteFuzzInput("tavrin-fuzz-levels", data, size);
    std::string error;
    auto levels = ListLevelDataTavrin::LoadFromJson(file, &error);
    if (!levels && error.find(file.string()) == std::string::npos) std::abort();
    if (levels && levels->Datas.empty()) std::abort();
    if (error.find('\n') != std::string::npos) std::abort();
    return 0;
}
