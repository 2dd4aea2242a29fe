// The preference store opening whatever bytes lie in its file: it loads them or moves them aside, and
// the store keeps working either way.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        fs::path d = fs::temp_directory_path() / ("tavrin-fuzz-prefs-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PlayerPrefs::Open(file);
    engine::PlayerPrefs::GetInt("Coin");
    engine::PlayerPrefs::GetFloat("Volume");
    engine::PlayerPrefs::GetString("Name");
    engine::PlayerPrefs::SetInt("Coin", 5);
    if (engine::PlayerPrefs::GetInt("Coin") != 5) std::abort();
    engine::PlayerPrefs::Close();
    return 0;
}
