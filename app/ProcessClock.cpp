#include "app/ProcessClock.h"

namespace app {

namespace {

// Taken while statics are made, before main runs.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

}  // namespace

double SecondsSinceProcessStart()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

}  // namespace app
