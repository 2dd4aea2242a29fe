#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/PlayerPrefsExtension.h"

namespace {

namespace fs = std::filesystem;
using DorskExtension::Common::PlayerPrefsExtension;
using engine::Log;
using engine::LogLevel;
using engine::PlayerPrefs;
using K = DateTimeKind;

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "tavrin-prefsext-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        old_ ? setenv("TZ", old_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

class PlayerPrefsExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir_.path() / "prefs.db")); }
    void TearDown() override
    {
        PlayerPrefs::Close();
        Log::SetSink(previousSink_);
    }
    void Reopen()
    {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir_.path() / "prefs.db"));
    }

    TempDir dir_;
    std::vector<std::string> warnings_;
    Log::Sink previousSink_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) warnings_.emplace_back(text);
    });
    // No clock change in this zone, so any current time maps back to itself.
    ScopedTimeZone zone_{"IST-5:30"};
};

TEST_F(PlayerPrefsExtensionTest, ABoolIsTrueOnlyWhenTheStoredIntIsOne)
{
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
    EXPECT_EQ(PlayerPrefs::GetInt("on", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("off", -1), 0);
}

TEST_F(PlayerPrefsExtensionTest, DatesRoundTripWithTheirKindThroughTheFile)
{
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
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(PlayerPrefsExtensionTest, ADateIsStoredAsCompactJson)
{
    const DateTime utc(2024, 3, 1, 0, 1, 0, K::Utc);
    PlayerPrefsExtension::SetDateTime("when", utc);
    const std::int64_t packed = utc.Ticks() | (std::int64_t{1} << 62);
    EXPECT_EQ(PlayerPrefs::GetString("when"), "{\"value\":" + std::to_string(packed) + "}");

    const DateTime local(2024, 3, 1, 5, 31, 0, K::Local);  // the same instant at UTC+5:30
    PlayerPrefsExtension::SetDateTime("when", local);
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
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(PlayerPrefsExtensionTest, AStoredTextThatIsNotADateGivesTheDefaultWithAWarning)
{
    const DateTime fallback(2020, 5, 6);
    for (const char* stored :
         {"not json", "2024-03-01T00:01:00", "{\"value\":1.5}", "{\"value\":\"5\"}", "[5]", "{}",
          "{\"value\":9223372036854775808}", "{\"value\":4611686018427387903}"}) {
        warnings_.clear();
        PlayerPrefs::SetString("FREE_SPIN_TIME_KEY", stored);
        const DateTime read = PlayerPrefsExtension::GetDateTime("FREE_SPIN_TIME_KEY", fallback);
        EXPECT_EQ(read.Ticks(), fallback.Ticks()) << stored;
        EXPECT_EQ(read.Kind(), fallback.Kind()) << stored;
        ASSERT_EQ(warnings_.size(), 1u) << stored;
        EXPECT_NE(warnings_[0].find("FREE_SPIN_TIME_KEY"), std::string::npos) << warnings_[0];
    }
}

}  // namespace
