/*
 * Checks the frame time figures directly, then the autoplay mode by running the real program and
 * reading its output. RunAutoplay turns each line of standard output into JSON and separates the
 * match records from the closing total, so the tests can compare the two. The process tests look
 * for repeatable output, consistent sums and obedience to the level and role options, and not for
 * a particular winner.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "support/HeadlessWorld.h"

namespace {

using nlohmann::json;

// Mean and worst must be practically exact, while the percentile may be off by about 0.001 ms
// because it is read from bins. For the hundred samples the sum is 50.5, so the mean is 0.505, and
// the 95th of them is 0.95. In the last case -1.0 counts as zero: (0 + 0.002) / 2 gives 0.001. No
// samples at all give zeros, not a division by zero.
TEST(FrameTimesTest, MeanPercentileAndWorst)
{
    struct Case {
        std::vector<double> millis;
        double mean, p95, worst;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i * 0.01);  // 0.01 .. 1.00 ms
    for (const Case& c :
         {Case{{}, 0.0, 0.0, 0.0}, Case{{0.25}, 0.25, 0.25, 0.25}, Case{hundred, 0.505, 0.95, 1.0},
          // Past the last bin: the percentile is the worst frame itself.
          Case{{0.1, 250.0}, 125.05, 250.0, 250.0}, Case{{-1.0, 0.002}, 0.001, 0.002, 0.002}}) {
        app::FrameTimes times;
        for (double ms : c.millis) times.Add(ms);
        const auto figures = times.Summarise();
        EXPECT_NEAR(figures.meanMs, c.mean, 1e-9) << c.millis.size();
        EXPECT_NEAR(figures.p95Ms, c.p95, 1.001e-3) << c.millis.size();
        EXPECT_DOUBLE_EQ(figures.worstMs, c.worst) << c.millis.size();
    }
    app::FrameTimes a, b;
    a.Add(1.0);
    b.Add(3.0);
    // Merging pools the samples: two frames with mean (1 + 3) / 2 = 2. Clear must also forget the
    // worst frame, or the next summary would still show it.
    a.Merge(b);
    EXPECT_EQ(a.count(), 2u);
    EXPECT_DOUBLE_EQ(a.Summarise().meanMs, 2.0);
    a.Clear();
    EXPECT_EQ(a.count(), 0u);
    EXPECT_DOUBLE_EQ(a.Summarise().worstMs, 0.0);
}

// An exitCode of -1 means that the program could not be started or did not exit normally. total
// stays null if no total line was printed.
struct Autoplay {
    int exitCode = -1;
    std::string output;  // standard output only: the JSON lines
    std::vector<json> matches;
    json total;
};

// Each call has its own data directory, so two runs with the same seed cannot influence each other
// through saved data.
Autoplay RunAutoplay(const std::string& arguments)
{
    tavrin::test::TempDir data;
    const std::string command = std::string(TAVRIN_BINARY) + " --headless --autoplay " + arguments +
                                " --data-dir " + data.path().string() + " 2>/dev/null";
    Autoplay run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so it has to be decoded; a run ended by a
    // signal has no exit code and is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a bad line yields a discarded value. It is recorded as a failure
        // and the remaining lines are still read.
        json record = json::parse(line, nullptr, false);
        if (record.is_discarded()) {
            ADD_FAILURE() << "not a JSON line: " << line;
            continue;
        }
        if (record.contains("total"))
            run.total = record["total"];
        else
            run.matches.push_back(record);
    }
    return run;
}

TEST(AutoplayProcessTest, OneSeedPrintsTheSameBytesAndEveryMatchIsAccounted)
{
    const Autoplay first = RunAutoplay("--matches 4 --seed 7 --no-timings");
    // Measured times differ from run to run, so byte equality can only be asked for with
    // --no-timings.
    const Autoplay second = RunAutoplay("--matches 4 --seed 7 --no-timings");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, second.output);
    ASSERT_EQ(first.matches.size(), 4u) << first.output;
    long long frames = 0, playerWins = 0;
    for (size_t i = 0; i < first.matches.size(); ++i) {
        const json& match = first.matches[i];
        EXPECT_EQ(match["match"], i + 1);
        EXPECT_GE(match["level"].get<int>(), 1);
        EXPECT_TRUE(match["role"] == "Seeker" || match["role"] == "Hider") << match;
        EXPECT_TRUE(match["winner"] == "Seeker" || match["winner"] == "Hider") << match;
        EXPECT_EQ(match["won"], match["winner"] == match["role"]);
        EXPECT_GT(match["duration"].get<double>(), 0.0);
        // Ties frames to game time at 60 a second, with one frame of slack: a match of 10 s must
        // report more than 599 frames.
        EXPECT_GT(match["frames"].get<long long>(), match["duration"].get<double>() * 60.0 - 1.0);
        EXPECT_FALSE(match.contains("logicMs"));
        EXPECT_FALSE(match["pools"].empty());
        frames += match["frames"].get<long long>();
        playerWins += match["won"].get<bool>() ? 1 : 0;
    }
    // The total line has to agree with the sums gathered from the match lines above, and the wins
    // of both roles must add up to the four matches.
    EXPECT_EQ(first.total["matches"], 4);
    EXPECT_EQ(first.total["seed"], 7);
    EXPECT_EQ(first.total["frames"], frames);
    EXPECT_EQ(first.total["playerWins"], playerWins);
    EXPECT_EQ(first.total["wins"]["Seeker"].get<int>() + first.total["wins"]["Hider"].get<int>(), 4);
    // The first level is the seeker's tutorial, played in its one role (who wins it is the seed's luck:
    // the player hunts by sight alone).
    EXPECT_EQ(first.matches[0]["level"], 1);
    EXPECT_EQ(first.matches[0]["role"], "Seeker");
}

TEST(AutoplayProcessTest, KeepsToTheLevelAndRoleAskedAndTimesTheLogic)
{
    // Timings are left on here, so each match must carry logicMs, which the repeatability test
    // requires to be absent.
    const Autoplay run = RunAutoplay("--matches 3 --seed 2 --level 4 --role seeker");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.matches.size(), 3u) << run.output;
    for (const json& match : run.matches) {
        EXPECT_EQ(match["level"], 4) << match;
        EXPECT_EQ(match["role"], "Seeker") << match;
        const json& ms = match["logicMs"];
        EXPECT_GT(ms["mean"].get<double>(), 0.0) << match;
        EXPECT_LE(ms["mean"].get<double>(), ms["worst"].get<double>()) << match;
        EXPECT_LE(ms["p95"].get<double>(), ms["worst"].get<double>()) << match;
    }
    // All three matches were on one level, so the total holds a single level entry that counts all
    // three.
    ASSERT_EQ(run.total["levels"].size(), 1u) << run.total;
    EXPECT_EQ(run.total["levels"][0]["matches"], 3);
    EXPECT_TRUE(run.total.contains("logicMs"));
}

}  // namespace
