/*
 * Runs the game binary as a child process and checks what its two report options print and the
 * status they exit with. The first test asks for the reports before and after a headless run on
 * the same data folder, so the rows can be put down to that run. The second puts plain text where
 * the analytics file belongs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/HeadlessWorld.h"

namespace {

struct Result {
    // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so it matches
    // no status expected below.
    int status = -1;
    std::string out;
};

Result Tavrin(const std::string& arguments)
{
    Result result;
    FILE* pipe = popen((std::string("'") + TAVRIN_BINARY + "' " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(ServiceReports, PrintWhatAGameRecordedAsJsonLines)
{
    tavrin::test::TempDir data;
    const std::string dir = " --data-dir '" + data.path().string() + "'";
    const Result empty = Tavrin("--analytics --notifications" + dir);
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "") << "nothing recorded yet";

    ASSERT_EQ(Tavrin("--headless --frames 600 --seed 2" + dir).status, 0);
    for (const char* option : {"--analytics", "--notifications"}) {
        const Result report = Tavrin(std::string(option) + dir);
        EXPECT_EQ(report.status, 0) << report.out;
        std::istringstream lines(report.out);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            // With false as the last argument a bad line gives a discarded value instead of an
            // exception, and the object check then fails with the line's text.
            const auto row = nlohmann::json::parse(line, nullptr, false);
            ASSERT_TRUE(row.is_object()) << option << ": " << line;
        }
        EXPECT_GT(count, 0) << option;
    }
}

TEST(ServiceReports, AFileThatIsNotTheServicesOwnIsAnErrorNamingIt)
{
    tavrin::test::TempDir data;
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the game starts.
    std::ofstream(data.path() / "analytics.db") << "plain text";
    const Result report = Tavrin("--analytics --data-dir '" + data.path().string() + "'");
    EXPECT_EQ(report.status, 1);
    EXPECT_NE(report.out.find("analytics.db: not an analytics file"), std::string::npos) << report.out;
}

}  // namespace
