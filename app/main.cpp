/*
 * Parses the command line and hands the options to one run mode, whose result becomes the exit
 * code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/AutomationRun.h"
#include "app/AutoplayRun.h"
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/ServiceReports.h"
#include "app/WindowRun.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tavrin: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    // The order of these tests is the priority: reports win over automation, automation over
    // autoplay, and headless is looked at only when none of them is set.
    if (parsed.options.analytics || parsed.options.notifications)
        return app::PrintServiceReports(parsed.options);
    if (parsed.options.automation) return app::RunAutomation(parsed.options);
    if (parsed.options.autoplay) return app::RunAutoplay(parsed.options);
    return parsed.options.headless ? app::RunHeadless(parsed.options) : app::RunWindow(parsed.options);
}
