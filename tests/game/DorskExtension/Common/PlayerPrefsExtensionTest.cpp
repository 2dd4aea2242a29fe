/*
 * Checks how bools and dates are kept in the preference store: a bool as the int 1 or 0, a date as
 * a small JSON text that also carries its kind. The fixture opens a store in its own temporary
 * directory before a test and closes it afterwards. Tests write through the extension and read the
 * raw store, or the other way round, so the stored form is pinned as well as the round trip.
 * Captured warnings tell a missing date from an unreadable one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/PlayerPrefsExtension.h"
#include "support/HeadlessWorld.h"
#include "support/ScopedTimeZone.h"

namespace {

namespace fs = std::filesystem;
using DorskExtension::Common::PlayerPrefsExtension;
using engine::LogLevel;
using engine::PlayerPrefs;
using K = DateTimeKind;
using tavrin::test::LogCapture;
using tavrin::test::ScopedTimeZone;
using tavrin::test::TempDir;

class PlayerPrefsExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir_.path() / "prefs.db")); }
    void TearDown() override { PlayerPrefs::Close(); }
    // Closes and opens the same path, so what is read next has to come from the file. A failed
    // ASSERT in here leaves only this helper, not the calling test.
    void Reopen()
    {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_.path() / "prefs.db"));
    }

    std::vector<std::string> warnings() const { return log_.Texts(LogLevel::Warning); }

    TempDir dir_;
    LogCapture log_;
    // No clock change in this zone, so any current time maps back to itself.
    ScopedTimeZone zone_{"IST-5:30"};
};

TEST_F(PlayerPrefsExtensionTest, ABoolIsTrueOnlyWhenTheStoredIntIsOne)
{
    // With 2 stored and a default of true the answer is still false: the default counts only when
    // the key holds no int.
    for (int stored : {0, 1, 2, -1}) {
        for (bool defaultValue : {false, true}) {
            PlayerPrefs::SetInt("flag", stored);
            EXPECT_EQ(PlayerPrefsExtension::GetBool("flag", defaultValue), stored == 1)
                << "stored " << stored << ", default " << defaultValue;
        }
    }
    EXPECT_TRUE(PlayerPrefsExtension::GetBool("missing", true));
    EXPECT_FALSE(PlayerPrefsExtension::GetBool("missing", false));
    PlayerPrefs::SetString("text", "1");  // another type reads as missing
    EXPECT_TRUE(PlayerPrefsExtension::GetBool("text", true));

    PlayerPrefsExtension::SetBool("on", true);
    PlayerPrefsExtension::SetBool("off", false);
    // The fallback -1 is neither stored form, so a key that was not written cannot pass for false.
    EXPECT_EQ(PlayerPrefs::GetInt("on", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("off", -1), 0);
}

TEST_F(PlayerPrefsExtensionTest, DatesRoundTripWithTheirKindThroughTheFile)
{
    // Besides local and UTC kinds the list has a leap day and times before 1970, where a count of
    // seconds from 1970 is negative; 1901-12-13 20:45:52 UTC is exactly -2^31 seconds.
    const std::vector<DateTime> times{
        DateTime::Now(),
        DateTime::UtcNow(),
        DateTime(2024, 2, 29, 23, 59, 59),
        DateTime(1969, 7, 20, 20, 17, 40, K::Local),
        DateTime(1901, 12, 13, 20, 45, 52, K::Utc),
        DateTime(),
    };
    for (std::size_t i = 0; i < times.size(); ++i)
        PlayerPrefsExtension::SetDateTime("date" + std::to_string(i), times[i]);
    Reopen();
    for (std::size_t i = 0; i < times.size(); ++i) {
        const DateTime read =
            PlayerPrefsExtension::GetDateTime("date" + std::to_string(i), DateTime(2000, 1, 1));
        EXPECT_EQ(read.Ticks(), times[i].Ticks()) << times[i];
        EXPECT_EQ(read.Kind(), times[i].Kind()) << times[i];
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PlayerPrefsExtensionTest, ADateIsStoredAsCompactJson)
{
    const DateTime utc(2024, 3, 1, 0, 1, 0, K::Utc);
    PlayerPrefsExtension::SetDateTime("when", utc);
    // Bit 62 marks the kind as UTC. The ticks stay below that bit, so the OR leaves them intact.
    const std::int64_t packed = utc.Ticks() | (std::int64_t{1} << 62);
    EXPECT_EQ(PlayerPrefs::GetString("when"), "{\"value\":" + std::to_string(packed) + "}");

    const DateTime local(2024, 3, 1, 5, 31, 0, K::Local);  // the same instant at UTC+5:30
    PlayerPrefsExtension::SetDateTime("when", local);
    // A local date is stored as its UTC ticks, 05:31 less 5:30 giving 00:01, with bit 63 set. That
    // is the sign bit, so it is set on an unsigned value and the JSON number comes out negative.
    const auto localPacked =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(utc.Ticks()) | (std::uint64_t{1} << 63));
    EXPECT_EQ(PlayerPrefs::GetString("when"), "{\"value\":" + std::to_string(localPacked) + "}");
}

TEST_F(PlayerPrefsExtensionTest, AMissingOrEmptyDateGivesTheDefaultQuietly)
{
    const DateTime fallback(2020, 5, 6, 7, 8, 9, K::Utc);
    EXPECT_EQ(PlayerPrefsExtension::GetDateTime("missing", fallback).Ticks(), fallback.Ticks());
    PlayerPrefs::SetString("empty", "");
    EXPECT_EQ(PlayerPrefsExtension::GetDateTime("empty", fallback).Kind(), K::Utc);
    PlayerPrefs::SetInt("number", 5);
    EXPECT_EQ(PlayerPrefsExtension::GetDateTime("number", fallback).Ticks(), fallback.Ticks());
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PlayerPrefsExtensionTest, AStoredTextThatIsNotADateGivesTheDefaultWithAWarning)
{
    const DateTime fallback(2020, 5, 6);
    // 9223372036854775808 is 2^63, one more than an int64 holds; 4611686018427387903 is 2^62 - 1,
    // which fits but is too large for the ticks of a date.
    for (const char* stored :
         {"not json", "2024-03-01T00:01:00", "{\"value\":1.5}", "{\"value\":\"5\"}", "[5]", "{}",
          "{\"value\":9223372036854775808}", "{\"value\":4611686018427387903}"}) {
        log_.Clear();
        PlayerPrefs::SetString("FREE_SPIN_TIME_KEY", stored);
        const DateTime read = PlayerPrefsExtension::GetDateTime("FREE_SPIN_TIME_KEY", fallback);
        EXPECT_EQ(read.Ticks(), fallback.Ticks()) << stored;
        EXPECT_EQ(read.Kind(), fallback.Kind()) << stored;
        const std::vector<std::string> warned = warnings();
        ASSERT_EQ(warned.size(), 1u) << stored;
        EXPECT_NE(warned[0].find("FREE_SPIN_TIME_KEY"), std::string::npos) << warned[0];
    }
}

}  // namespace
