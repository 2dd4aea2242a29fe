#pragma once

#include <string_view>

// The ad formats whose revenue is aggregated; the member names are part of preference keys.
enum class AdFormat : int { interstitial = 0, video_rewarded = 1, banner = 2 };

constexpr std::string_view ToString(AdFormat format)
{
    switch (format) {
    case AdFormat::interstitial: return "interstitial";
    case AdFormat::video_rewarded: return "video_rewarded";
    case AdFormat::banner: return "banner";
    }
    return "interstitial";
}
