/*
 * Turns captured log lines into plain strings; going through lines() also marks every captured
 * error as expected.
 */
#include "support/LogLines.h"

namespace tavrin::test {

std::vector<std::string> LogLines(const LogCapture& log)
{
    std::vector<std::string> lines;
    for (const auto& line : log.lines())
        lines.push_back(std::string(engine::ToString(line.level)) + ": " + line.text);
    return lines;
}

}  // namespace tavrin::test
