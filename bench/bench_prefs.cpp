#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// A store in its own temporary folder for the length of one benchmark.
class ScopedStore {
public:
    ScopedStore() : dir_(fs::temp_directory_path() / ("tavrin-bench-prefs-" + std::to_string(getpid())))
    {
        fs::remove_all(dir_);
        PlayerPrefs::Open(dir_ / "prefs.db");
    }
    ~ScopedStore()
    {
        PlayerPrefs::Close();
        fs::remove_all(dir_);
    }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

private:
    fs::path dir_;
};

// One committed set: an upsert plus the WAL fsync of synchronous=FULL.
void BM_SetIntCommitted(benchmark::State& state)
{
    ScopedStore store;
    std::int32_t value = 0;
    for (auto _ : state) PlayerPrefs::SetInt("Coin", ++value);
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond);

// Reads come from the in-memory mirror.
void BM_GetInt(benchmark::State& state)
{
    ScopedStore store;
    for (int i = 0; i < 300; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    PlayerPrefs::SetInt("Coin", 500);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("Coin"));
}
BENCHMARK(BM_GetInt);

}  // namespace
