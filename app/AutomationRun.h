#pragma once

#include <cstdio>

#include "app/CommandLine.h"

namespace app {

// The headless game driven by automation commands, one JSON line each from input, one JSON answer
// line each to output, until "quit" or the end of input. Log lines go to standard error only.
// Exit status as for a headless run: 1 when an error was logged or the game data did not load.
int RunAutomation(const Options& options, std::FILE* input = stdin, std::FILE* output = stdout);

}  // namespace app
