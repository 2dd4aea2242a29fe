/*
 * Tests the command line at two depths: ParseCommandLine is called directly for option values and
 * error texts, and the built program is run for exit codes, printed messages and the files it
 * leaves behind. RunTavrin merges both output streams, so a message is found whichever stream it
 * was written to.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "support/HeadlessWorld.h"

namespace {

struct ProcessResult {
    int exitCode;
    std::string output;  // standard output and error together
};

// The arguments pass through the shell as written, so a caller must quote whatever the shell would
// split or expand. An exitCode of -1 means no normal exit: the pipe failed to open or the process
// was ended by a signal.
ProcessResult RunTavrin(const std::string& arguments)
{
    std::string command = std::string(TAVRIN_BINARY) + " " + arguments + " 2>&1";
    ProcessResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(CommandLineTest, ParsesOptionsAndRejectsBadOnes)
{
    auto ok = app::ParseCommandLine({"--headless", "--frames", "600", "--seed", "9", "--data-dir", "/tmp/x"});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.frames, 600);
    EXPECT_EQ(ok.options.seed, 9u);
    EXPECT_EQ(ok.options.dataDir, std::filesystem::path("/tmp/x"));
    // Levels count from 1 on the command line but from 0 in the options, so 3 is stored as 2.
    EXPECT_EQ(app::ParseCommandLine({"--level", "3"}).options.level, 2);
    auto autoplay =
        app::ParseCommandLine({"--autoplay", "--matches", "20", "--role", "hider", "--no-timings"});
    EXPECT_TRUE(autoplay.error.empty()) << autoplay.error;
    // --headless was not passed: --autoplay switches it on by itself.
    EXPECT_TRUE(autoplay.options.headless);
    EXPECT_EQ(autoplay.options.matches, 20);
    EXPECT_EQ(autoplay.options.role, Team::Hider);
    EXPECT_TRUE(autoplay.options.noTimings);

    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Each text is only a fragment searched for in the message, so the wording around it may
    // change. Among the rejected values, "12x" shows that a number with trailing characters is
    // refused and not read as 12. The last five cases cover a bad role and options that are well
    // formed but do not go together, such as --matches without --autoplay.
    for (const Case& c :
         {Case{{"--bogus"}, "unknown option '--bogus'"}, Case{{"--headless", "--frames"}, "--frames needs"},
          Case{{"--headless", "--frames", "-3"}, "--frames needs"},
          Case{{"--headless", "--frames", "12x"}, "--frames needs"},
          Case{{"--screenshot"}, "--screenshot needs"}, Case{{"--seed", "abc"}, "--seed needs"},
          Case{{"--data-dir"}, "--data-dir needs"}, Case{{"--autoplay", "--matches", "0"}, "--matches needs"},
          Case{{"--autoplay", "--role", "ghost"}, "--role needs seeker or hider"},
          Case{{"--matches", "3"}, "go with --autoplay"},
          Case{{"--headless", "--no-timings"}, "go with --autoplay"},
          Case{{"--autoplay", "--automation"}, "takes no --automation"},
          Case{{"--autoplay", "--frames", "9"}, "takes no --automation, --frames"}}) {
        auto parsed = app::ParseCommandLine(c.arguments);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(CommandLineTest, HeadlessRunStepsTheFramesAndExitsCleanly)
{
    tavrin::test::TempDir data;
    ProcessResult run = RunTavrin("--headless --frames 600 --seed 1 --data-dir " + data.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Headless time moves by a fixed step per frame: 600 frames at 60 a second are 10.00 s,
    // however fast the machine is.
    EXPECT_NE(run.output.find("600 frames, 10.00 s of game time"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.db"));

    // Given neither --headless nor a frame count, the screenshot run must still end by itself, or
    // this call would never return. It reuses the data directory of the run before.
    ProcessResult shot = RunTavrin("--screenshot " + (data.path() / "shot.png").string() + " --data-dir " +
                                   data.path().string());
    EXPECT_EQ(shot.exitCode, 0) << shot.output;
    ASSERT_TRUE(std::filesystem::exists(data.path() / "shot.png"));
    // A rough sign that an image was written; the picture itself is not examined.
    EXPECT_GT(std::filesystem::file_size(data.path() / "shot.png"), 1000u);

    ProcessResult bad = RunTavrin("--frobnicate");
    // Exit code 2 marks a usage error, while asking for help counts as success and gives 0.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("unknown option '--frobnicate'"), std::string::npos);

    ProcessResult help = RunTavrin("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos);
}
