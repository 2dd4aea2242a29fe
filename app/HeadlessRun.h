#pragma once

#include "app/CommandLine.h"

namespace app {

inline constexpr int kScreenshotWidth = 540;
inline constexpr int kScreenshotHeight = 960;

// Builds the main scene and steps frames at 60 fps of stepped time until the frame budget is spent
// (for ever without one; one frame when only a screenshot is asked), writes the screenshot if asked,
// then prints a one-line summary. Returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace app
