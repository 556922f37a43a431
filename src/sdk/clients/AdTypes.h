#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace QuillmoorSDK {

// What the ad libraries report about a loaded or paid ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER", "MREC"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    double revenue = 0.0;  // US dollars
};

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "code " + std::to_string(code) + ": " + message; }
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// A paid value of a direct ad: micros of the currency.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// Who served a direct ad.
struct ResponseInfo {
    std::string responseId;
    std::string adSourceName;
    std::string adSourceId;
    std::string ToString() const {
        return "{ResponseId: " + responseId + ", AdSource: " + adSourceName + " (" + adSourceId + ")}";
    }
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

// Screen places of banner-like ads.
enum class AdPosition {
    TopCenter,
    TopLeft,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomCenter,
    BottomLeft,
    BottomRight
};
const char* ToString(AdPosition position);

}  // namespace QuillmoorSDK
