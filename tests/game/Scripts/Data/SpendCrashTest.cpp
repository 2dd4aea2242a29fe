#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/PlayerPrefsKeysTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::PlayerPrefs;
using Keys = PlayerPrefsKeysTavrin;

constexpr std::int32_t kStartCoins = 100000;

// Coins paid for levels 1..level of one stat.
std::int32_t PaidFor(std::int32_t level)
{
    std::int32_t paid = 0;
    for (std::int32_t l = 0; l < level; ++l) paid += DataManagerTavrin::UpgradePrice(l);
    return paid;
}

// Every coin is either in the balance or in a level owned.
std::int32_t Accounted()
{
    return PlayerPrefs::GetInt(Keys::COIN, -1) + PaidFor(PlayerPrefs::GetInt(Keys::MoveSpeedLevelKey, 0)) +
           PaidFor(PlayerPrefs::GetInt(Keys::AttackSpeedLevelKey, 0));
}

// One purchase, the way the home screen makes it; with both stats at the top, a refund of both (also a
// single commit) keeps the buying going.
void BuyOne()
{
    if (DataManagerTavrin::StoreUpgradePurchase(Keys::MoveSpeedLevelKey, 0)) return;
    if (DataManagerTavrin::StoreUpgradePurchase(Keys::AttackSpeedLevelKey, 0)) return;
    PlayerPrefs::Batch refund;
    refund.SetInt(Keys::MoveSpeedLevelKey, 0)
        .SetInt(Keys::AttackSpeedLevelKey, 0)
        .SetInt(Keys::COIN, PlayerPrefs::GetInt(Keys::COIN, 0) +
                                PaidFor(DataManagerTavrin::kMaxUpgradeLevel) * 2);
    refund.Commit();
}

// A child buys upgrades as fast as it can, telling the parent after each committed purchase, and is
// killed at a random moment; after every kill the reopened save must account for every coin, until 200
// purchases have been made across the runs.
TEST(SpendCrashTest, AKillAtAnyMomentNeverTakesCoinsWithoutTheUpgrade)
{
    tavrin::test::TempDir dir;
    tavrin::test::LogCapture log;
    const auto file = dir.path() / "prefs.db";
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt(Keys::COIN, kStartCoins);
    PlayerPrefs::Close();

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterUs(0, 40000);

    int purchases = 0;
    int runs = 0;
    while (purchases < 200) {
        ASSERT_LT(++runs, 2000) << "the children stopped making progress";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Log::SetSink([](LogLevel, std::string_view) {});
            if (!PlayerPrefs::Open(file)) _exit(3);
            for (;;) {
                BuyOne();
                const char done = 1;
                if (write(fds[1], &done, 1) != 1) _exit(4);
            }
        }
        close(fds[1]);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterUs(random));
        auto drain = [&](int timeoutMs) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, timeoutMs) <= 0) return false;
            char buffer[256];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got > 0) purchases += static_cast<int>(got);
            return got > 0;
        };
        while (std::chrono::steady_clock::now() < killAt) drain(1);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (drain(0)) {
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        ASSERT_TRUE(PlayerPrefs::Open(file));
        ASSERT_TRUE(PlayerPrefs::CheckIntegrity());
        ASSERT_EQ(Accounted(), kStartCoins)
            << "after " << purchases << " purchases: coins " << PlayerPrefs::GetInt(Keys::COIN, -1)
            << ", move speed " << PlayerPrefs::GetInt(Keys::MoveSpeedLevelKey, 0) << ", attack speed "
            << PlayerPrefs::GetInt(Keys::AttackSpeedLevelKey, 0);
        PlayerPrefs::Close();
    }
    EXPECT_TRUE(log.errors().empty());
}

// The purchase rules as the store sees them: the price, the top level and a short balance.
TEST(SpendCrashTest, APurchaseIsRefusedWholeWhenItCannotBePaidOrThereIsNothingToBuy)
{
    tavrin::test::TempDir dir;
    tavrin::test::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path() / "prefs.db"));
    struct Case {
        std::int32_t coins, level;
        bool bought;
        std::int32_t coinsAfter, levelAfter;
    };
    for (const Case& c : {Case{100, 0, true, 0, 1}, Case{99, 0, false, 99, 0}, Case{250, 1, true, 50, 2},
                          Case{900, 8, true, 0, 9}, Case{5000, 9, false, 5000, 9}}) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", level " + std::to_string(c.level));
        PlayerPrefs::SetInt(Keys::COIN, c.coins);
        PlayerPrefs::SetInt(Keys::MoveSpeedLevelKey, c.level);
        EXPECT_EQ(DataManagerTavrin::StoreUpgradePurchase(Keys::MoveSpeedLevelKey, 0), c.bought);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::COIN), c.coinsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::MoveSpeedLevelKey), c.levelAfter);
    }
    PlayerPrefs::Close();
}

}  // namespace
