#pragma once

#include "app/CommandLine.h"

namespace app {

// Plays in a window on the machine's clock until the player closes it. Returns the exit code
// (2 when no window can be opened).
int RunWindow(const Options& options);

}  // namespace app
