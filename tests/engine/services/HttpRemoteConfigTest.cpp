/*
 * Tests HttpRemoteConfig against a small HTTP server on the same machine, a closed port and an
 * empty address. A fetch starts with Fetch, finishes in a later Poll, and its values count only
 * after Activate; reads then fall back from activated values to defaults to 0.0. FetchAndWait
 * plays the frame loop for the tests and also checks that the continuation never runs inside
 * Fetch. The last tests cover the store file, which carries activated values over to the next run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/services/HttpRemoteConfig.h"
#include "support/HeadlessWorld.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::services::FetchStatus;
using engine::services::HttpRemoteConfig;
using tavrin::test::LogCapture;
using tavrin::test::LoopbackHttpServer;
using tavrin::test::TempDir;

// The store path is empty unless a test is about keeping values between runs.
HttpRemoteConfig::Options Config(std::string url, double timeoutSeconds = 5.0,
                                 std::filesystem::path store = {})
{
    HttpRemoteConfig::Options options;
    options.url = std::move(url);
    options.timeoutSeconds = timeoutSeconds;
    options.storeFile = std::move(store);
    return options;
}

struct FetchResult {
    FetchStatus status = FetchStatus::Pending;
    // The poll that runs the continuation is not counted, so this is the number of polls that
    // returned with the fetch still open.
    int pollsBeforeDone = 0;
    double seconds = 0.0;
};

// Fetches the way the game does, polling as frames would (a millisecond apart), and counts the polls
// that ran while the answer was out.
FetchResult FetchAndWait(HttpRemoteConfig& config)
{
    bool done = false;
    const auto started = std::chrono::steady_clock::now();
    config.Fetch(0.0, [&done] { done = true; });
    FetchResult result;
    EXPECT_FALSE(done) << "the continuation runs on a later poll, never inside Fetch";
    EXPECT_EQ(config.lastFetchStatus(), FetchStatus::Pending);
    // Ten seconds is twice the default limit of five, so a fetch that times out ends by itself
    // before this loop gives up.
    while (!done && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
        config.Poll();
        if (!done) ++result.pollsBeforeDone;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.status = config.lastFetchStatus();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(done) << "the fetch never completed";
    return result;
}

// One server answer and what must come of it: the fetch status, the value read afterwards and a
// piece of the expected log text.
struct AnswerCase {
    const char* name;
    int status;
    std::string body;
    FetchStatus expected;
    double value;  // of "capping" after activation, NaN for NaN; the default (30) when it failed
    // Empty when the row expects no particular log text.
    const char* warning;
};

class HttpRemoteConfigAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(HttpRemoteConfigAnswers, FetchActivateAndRead)
{
    const AnswerCase& c = GetParam();
    LogCapture log;
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, c.status, c.body);
    HttpRemoteConfig config(Config(server.url()));
    // 30 differs from the values the answers carry, so a read shows whether it came from the
    // server or from the default.
    config.SetDefaults({{"capping", 30.0}}, {});
    const FetchResult result = FetchAndWait(config);
    EXPECT_EQ(result.status, c.expected);
    // Activation follows a success only. After a failure the read below must still find the
    // default.
    if (result.status == FetchStatus::Success) config.Activate({});
    const double value = config.GetDouble("capping");
    // NaN is unequal to everything, itself included, so an equality check could not pass for it.
    if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(value));
    } else {
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    if (*c.warning) {
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
    }
    // One fetch makes one request, also when the answer is refused: a failure is not tried again.
    EXPECT_EQ(server.requests(), 1);
}

// The rows show where an answer is refused. A bad value costs only its key: "soon" is skipped with
// a warning, the fetch succeeds and the default 30 stays. Bad JSON costs the whole answer: a bare
// NaN is no JSON token, so that fetch fails, while the quoted "NaN" is a string and is read as a
// number. The last body holds 10 << 20 = 10,485,760 digits and is refused for its size, not for
// its content.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpRemoteConfigAnswers,
    ::testing::Values(
        AnswerCase{"number", 200, R"({"capping": 45})", FetchStatus::Success, 45.0, ""},
        AnswerCase{"number_as_text", 200, R"({"capping": "12.5", "other": 1})", FetchStatus::Success, 12.5,
                   ""},
        // The service hands NaN on; the game's manager is the one that refuses it.
        AnswerCase{"nan_text", 200, R"({"capping": "NaN"})", FetchStatus::Success, NAN, ""},
        AnswerCase{"key_missing", 200, R"({"other": 3})", FetchStatus::Success, 30.0, ""},
        AnswerCase{"not_a_number_skipped", 200, R"({"capping": "soon"})", FetchStatus::Success, 30.0,
                   "\"capping\" is not a number"},
        AnswerCase{"bad_json", 200, R"({"capping": 45)", FetchStatus::Failure, 30.0, "not a JSON object"},
        AnswerCase{"json_array", 200, "[45]", FetchStatus::Failure, 30.0, "not a JSON object"},
        AnswerCase{"bare_nan_token", 200, R"({"capping": NaN})", FetchStatus::Failure, 30.0,
                   "not a JSON object"},
        AnswerCase{"server_error", 500, R"({"capping": 45})", FetchStatus::Failure, 30.0, "status 500"},
        AnswerCase{"ten_megabytes", 200, "{\"capping\": \"" + std::string(10 << 20, '7') + "\"}",
                   FetchStatus::Failure, 30.0, "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRemoteConfig, ServerDownFailsAndKeepsDefaults)
{
    LogCapture log;
    HttpRemoteConfig config(Config(LoopbackHttpServer::ClosedPortUrl()));
    config.SetDefaults({{"capping", 30.0}}, {});
    // A failed connection ends like a bad answer: status Failure, a line in the log and the
    // defaults untouched.
    EXPECT_EQ(FetchAndWait(config).status, FetchStatus::Failure);
    EXPECT_DOUBLE_EQ(config.GetDouble("capping"), 30.0);
    EXPECT_TRUE(log.Contains("the fetch failed"));
}

TEST(HttpRemoteConfig, SilentServerTimesOutWhileFramesGoOn)
{
    LogCapture log;
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Silent);
    HttpRemoteConfig config(Config(server.url(), 0.5));
    // At about one poll per millisecond, a limit of 0.5 s allows up to roughly 500 polls. Asking
    // for more than 50 leaves room for a slow machine and would still catch a Poll that blocks.
    const FetchResult result = FetchAndWait(config);
    EXPECT_EQ(result.status, FetchStatus::Failure);
    EXPECT_TRUE(log.Contains("no answer within the time limit"));
    // Polling never waited for the server: the frames kept coming for the whole time limit.
    EXPECT_GT(result.pollsBeforeDone, 50);
    // The lower bound sits a little under the 0.5 s limit to allow for timer differences. The
    // upper one is the helper's default limit, so the test also shows that the shorter limit was
    // used.
    EXPECT_GE(result.seconds, 0.45);
    EXPECT_LT(result.seconds, 5.0);
}

TEST(HttpRemoteConfig, NoAddressFailsOnTheNextPoll)
{
    LogCapture log;
    HttpRemoteConfig config(Config(""));
    // No request can be made, yet the failure still arrives through Poll: FetchAndWait checks that
    // the status is Pending right after Fetch.
    EXPECT_EQ(FetchAndWait(config).status, FetchStatus::Failure);
    EXPECT_TRUE(log.Contains("no server address is set"));
}

TEST(HttpRemoteConfig, ActivatedValuesAreTheNextRunsValues)
{
    TempDir dir;
    const auto store = dir.path() / "remote_config.json";
    {
        LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, 200, R"({"capping": 45, "odd": "NaN"})");
        HttpRemoteConfig config(Config(server.url(), 5.0, store));
        ASSERT_EQ(FetchAndWait(config).status, FetchStatus::Success);
        // This run sets no defaults, so a key without an activated value reads as 0.0.
        EXPECT_DOUBLE_EQ(config.GetDouble("capping"), 0.0) << "fetched values wait for Activate";
        // The block ends after this, so the first config and its server are gone before the next
        // run opens the same store file.
        config.Activate({});
    }
    // The network is gone on the next run: the value activated before still holds over the default.
    HttpRemoteConfig offline(Config(LoopbackHttpServer::ClosedPortUrl(), 5.0, store));
    offline.SetDefaults({{"capping", 30.0}}, {});
    EXPECT_EQ(FetchAndWait(offline).status, FetchStatus::Failure);
    // The stored 45 wins over the default 30, although the default was set later and this run's
    // fetch failed.
    EXPECT_DOUBLE_EQ(offline.GetDouble("capping"), 45.0);
    // JSON has no NaN number, so this also checks that the value survives being written to the
    // store and read back.
    EXPECT_TRUE(std::isnan(offline.GetDouble("odd")));
}

TEST(HttpRemoteConfig, UnreadableStoreIsIgnoredWithAWarning)
{
    TempDir dir;
    const auto store = dir.path() / "remote_config.json";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the config reads it.
    std::ofstream(store) << "{not json";
    // Capturing starts before the config is built, so a warning from its constructor is caught as
    // well.
    LogCapture log;
    HttpRemoteConfig config(Config("", 5.0, store));
    config.SetDefaults({{"capping", 30.0}}, {});
    EXPECT_DOUBLE_EQ(config.GetDouble("capping"), 30.0);
    EXPECT_TRUE(log.Contains("remote_config.json: not a JSON object of numbers"));
}

}  // namespace
