#pragma once

#include <string>
#include <vector>

#include "support/HeadlessWorld.h"

namespace tavrin::test {

// Every captured line as "<level>: <text>" ("error: Signal: a handler threw: boom"), in order, so a test
// can compare levels and texts in one assertion.
std::vector<std::string> LogLines(const LogCapture& log);

}  // namespace tavrin::test
