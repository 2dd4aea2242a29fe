#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/Scripts/Match/Team.h"

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> screenshot;  // render offscreen to this PNG and exit
    bool dev = false;                                 // development keys
    bool automation = false;                          // headless, driven by JSON commands on standard input
    std::optional<int> automationPort;  // window: the same commands over TCP on 127.0.0.1 (0: any free port)
    std::optional<int> level;           // zero-based level to show instead of the saved progress
    bool analytics = false;             // print the recorded analytics events and exit
    bool notifications = false;         // print the pending notifications and exit
    bool autoplay = false;              // headless matches played by the autoplay player
    std::optional<int64_t> matches;     // autoplay: how many matches (default 1)
    std::optional<Team> role;           // autoplay: always this role (default: drawn from the seed)
    bool noTimings = false;             // autoplay: leave the wall-clock figures out of the summary
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
std::string HelpText();

}  // namespace app
