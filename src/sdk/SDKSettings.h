#pragma once

#include <string>
#include <vector>

namespace QuillmoorSDK {

// The service layer's settings: account keys, ad unit identifiers, hosts and
// the behaviour of the local services. They come from content/sdk/config.json,
// and a file sdk_config.json in the player's data folder may override any of
// them (same layout, only the keys it names).
struct SDKSettings {
    struct UnitIds {
        std::string android;
        std::string ios;
    };

    // "android" or "ios": which unit identifiers the ads use.
    std::string platform = "android";

    std::string attributionHostPrefix;
    std::string attributionHostName;
    std::string gameAnalyticsGameKey;
    std::string gameAnalyticsSecretKey;
    double analyticsSessionTimeoutMinutes = 30.0;
    // The local analytics library's answer to its dependency check.
    bool analyticsDependenciesAvailable = true;

    std::string mediationSdkKey;
    bool mediationDebug = false;
    UnitIds interstitial, rewarded, banner, mrec;

    UnitIds appOpen;
    std::string testAppOpenUnit;
    UnitIds collapsibleBanner;
    std::string testBannerUnit;
    bool collapsibleBannerDebug = false;
    bool collapsibleBannerAtBottom = true;
    std::string mrecAdmobUnit;
    bool mrecAdmobDebug = false;

    bool consentDebug = false;
    std::vector<std::string> consentTestDeviceIds;
    // Where the device is as far as consent goes: "EEA" asks for consent.
    std::string consentRegion = "EEA";

    // The remote values, relative to the content folder unless absolute.
    std::string remoteValuesFile = "sdk/RemoteValues.json";
    double remoteFetchDelaySeconds = 0.2;  // real seconds a fetch takes

    // The local test ad network.
    double adLoadDelaySeconds = 1.0;   // real seconds an ad load takes
    bool adFill = true;                // false: every load ends in "no fill"
    bool adFailLoads = false;          // true: every load ends in a network error
    double interstitialSeconds = 5.0;  // real seconds before an interstitial counts as watched
    double rewardedSeconds = 15.0;     // real seconds a rewarded ad must play to pay
    double appOpenSeconds = 3.0;
    double revenuePerImpression = 0.002;  // US dollars reported per paid impression

    // The local event log, relative to the data folder unless absolute;
    // ":memory:" keeps it in memory.
    std::string eventLogFile = "events.db";

    // Reads the content file and then the data folder's override. A missing
    // override is normal; a broken file or a value of the wrong type is
    // reported (file and key) and leaves the value before it in force.
    static SDKSettings Load(const std::string& contentRoot, const std::string& dataDir);
    // Load's second step: `base` with the data folder's override read over it.
    static SDKSettings WithOverride(SDKSettings base, const std::string& dataDir);

    // The settings in force in the current world: the last ones Set, else
    // the content's file (read on first use).
    static const SDKSettings& Current();
    static void Set(const SDKSettings& settings);

    const std::string& Unit(const UnitIds& ids) const { return platform == "ios" ? ids.ios : ids.android; }
};

}  // namespace QuillmoorSDK
