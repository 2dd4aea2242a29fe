// The level catalogue file: any bytes are either a playable list of levels or one error line naming
// the file; never a crash, never an empty list accepted.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path file = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return fs::temp_directory_path() / ("tavrin-fuzz-levels-" + std::to_string(getpid()) + ".json");
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    auto levels = ListLevelDataTavrin::LoadFromJson(file, &error);
    if (!levels && error.find(file.string()) == std::string::npos) std::abort();
    if (levels && levels->Datas.empty()) std::abort();
    if (error.find('\n') != std::string::npos) std::abort();
    return 0;
}
