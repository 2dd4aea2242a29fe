#pragma once

#include "app/CommandLine.h"

namespace app {

inline constexpr int kScreenshotWidth = 540;
inline constexpr int kScreenshotHeight = 960;
// A screenshot without a frame budget: at most this many frames (10 s of game time) for the scene to
// come up, then this many (1.25 s) for it to settle and show a first frame-rate reading.
inline constexpr int kScreenshotWaitFrames = 1200;
inline constexpr int kScreenshotSettleFrames = 75;

// Builds the main scene and steps frames at 60 fps of stepped time until the frame budget is spent,
// or, without one, until Ctrl+C (SIGINT or SIGTERM) or, when only a screenshot is asked, until the
// scene is up. Writes the screenshot if asked, then prints a one-line summary. Returns the process exit
// code: 0, 1 when an error was logged or the data did not load, 2 when the run could not start.
int RunHeadless(const Options& options);

}  // namespace app
