#pragma once

#include "app/CommandLine.h"

namespace app {

// --analytics and --notifications: prints what the services recorded in the data folder, as JSON
// lines on standard output (analytics first when both are asked). Returns the exit status.
int PrintServiceReports(const Options& options);

}  // namespace app
