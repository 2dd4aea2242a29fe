#pragma once

#include <string>

// One paid advertisement impression, as the ad controller reports it to the revenue analytics.
struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    // A fingerprint of the ad unit ("unit-" and 8 hexadecimal digits), never the unit id itself.
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0.0;  // US dollars
    std::string AdFormat;  // "interstitial", "video_reward" or "banner"
};
