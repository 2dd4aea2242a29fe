#pragma once
// Loaders that read a path get the fuzzer's bytes through one file per process, rewritten each run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path WriteFuzzInput(const char* stem, const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / (std::string(stem) + "-" + std::to_string(getpid()) + ".json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}
