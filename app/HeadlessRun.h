#pragma once

#include "app/CommandLine.h"

namespace app {

// Builds the main scene and steps frames at 60 fps of stepped time until the frame budget is spent
// (for ever without one), then prints a one-line summary. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace app
