#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/services/detail/SqliteDb.h"

namespace engine::services {

// The local analytics and attribution record: "analytics.db" in the data folder, one row per event
// (sequence, UTC time, service, name, parameters as a JSON object in their order), plus the
// installation's device id. An empty path keeps everything in memory.
class AnalyticsStore {
public:
    static constexpr const char* kFileName = "analytics.db";

    explicit AnalyticsStore(const std::filesystem::path& file);

    // parametersJson is a JSON object text.
    void Append(std::string_view service, std::string_view name, std::string_view parametersJson);
    // The stored device id, or a new random one stored now.
    std::string DeviceId();

    // Prints every stored event as one JSON object per line, oldest first:
    //   {"seq":1,"time":"2026-12-24T20:01:02.345Z","service":"analytics","name":"...","params":{...}}
    // A missing file prints nothing. Returns false (message in *error) when the file cannot be read.
    static bool PrintJsonLines(const std::filesystem::path& file, std::ostream& out, std::string* error);

private:
    std::mutex mutex_;
    detail::SqliteDb db_;
};

// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcTimestamp();

}  // namespace engine::services
