#include <gtest/gtest.h>

#include "TavrinProcess.h"
#include "support/HeadlessWorld.h"
#include "support/LoopbackHttpServer.h"

namespace {

using tavrin::test::LoopbackHttpServer;

struct ServerCase {
    const char* name;
    LoopbackHttpServer::Mode mode;
    bool fetchCompletes;  // within the run
};

class RemoteConfigRun : public ::testing::TestWithParam<ServerCase> {};

// The game asks the address in its settings once the first app-open ad is up; a server that takes the
// request and never answers holds up neither the frames nor the end of the run (the fetch's own time
// limit is 10 s). The answer comes on another thread, so the run must last long enough in wall time
// for it to arrive on a loaded machine: 1,500 headless frames took 23 ms and often ended first.
TEST_P(RemoteConfigRun, TheGameAsksTheSetAddressAndNeverWaitsForIt)
{
    const ServerCase& c = GetParam();
    LoopbackHttpServer server(c.mode, 200, R"({"full_capping_time": 45})");
    tavrin::test::TempDir data;
    tavrin::test::TavrinLaunch launch;
    launch.arguments = {"--headless", "--frames", "30000", "--seed", "5", "--data-dir", data.path().string()};
    launch.environment = {{"TAVRIN_REMOTE_CONFIG_URL", server.url()}};
    launch.timeLimitSeconds = 30.0;
    const tavrin::test::TavrinRun run = tavrin::test::RunTavrin(launch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(server.requests(), 1) << run.output;
    EXPECT_NE(run.output.find("Remote config: service started"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Remote config: fetch complete") != std::string::npos, c.fetchCompletes)
        << run.output;
    EXPECT_EQ(run.output.find("Remote config: the fetch failed"), std::string::npos) << run.output;
    EXPECT_LT(run.seconds, 8.0) << "the run waited for the silent server";
}

INSTANTIATE_TEST_SUITE_P(Servers, RemoteConfigRun,
                         ::testing::Values(ServerCase{"answers", LoopbackHttpServer::Mode::Answer, true},
                                           ServerCase{"never_answers", LoopbackHttpServer::Mode::Silent,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
