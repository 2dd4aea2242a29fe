#pragma once

#include <chrono>

namespace app {

// Seconds since the process began (as near as a program can tell: its static start-up), for
// reports of how long a player waited.
double SecondsSinceProcessStart();

}  // namespace app
