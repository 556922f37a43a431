/*
 * Sets out how the game talks to a mediation service for four ad formats. Requests go in through
 * virtual calls, mostly without a return value, and outcomes come back through the public event
 * members, grouped by format. A caller therefore subscribes to the events first, then configures
 * and initialises the service, and then loads and shows ads by unit.
 */
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "sdk/QM_Event.h"
#include "sdk/clients/AdTypes.h"

namespace QuillmoorSDK {

// The events of one full-screen ad format (interstitial or rewarded).
struct FullscreenAdEvents {
    QM_Event<const std::string&, const AdInfo&> OnAdLoaded;
    QM_Event<const std::string&, const AdError&> OnAdLoadFailed;
    QM_Event<const std::string&, const AdInfo&> OnAdDisplayed;
    // Carries both the error and the ad's details, whereas a failed load has only an error to
    // report.
    QM_Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailed;
    QM_Event<const std::string&, const AdInfo&> OnAdClicked;
    QM_Event<const std::string&, const AdInfo&> OnAdHidden;
    QM_Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
    // Separate from OnAdHidden, so closing the ad does not by itself tell that a reward was
    // earned.
    QM_Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward;  // rewarded only
};

// The events of an ad view (banner or MREC).
struct AdViewEvents {
    QM_Event<const std::string&, const AdInfo&> OnAdLoaded;
    QM_Event<const std::string&, const AdError&> OnAdLoadFailed;
    QM_Event<const std::string&, const AdInfo&> OnAdClicked;
    QM_Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
    QM_Event<const std::string&, const AdInfo&> OnAdExpanded;
    QM_Event<const std::string&, const AdInfo&> OnAdCollapsed;
};

// The ad-mediation service: interstitial, rewarded, banner and MREC ads by
// unit identifier. Every event is delivered on the main thread.
class IMediationClient {
public:
    // Virtual, so an implementation can be deleted through a pointer to this interface.
    virtual ~IMediationClient() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Returns nothing; completion is announced by OnSdkInitialized, and IsInitialized answers the
    // same question for code that arrives later.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ShowMediationDebugger() = 0;

    // The result arrives through Interstitial.OnAdLoaded or OnAdLoadFailed; IsInterstitialReady
    // lets a caller check just before showing.
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    // Default arguments follow the static type of the call, so an override that declares a
    // different default would behave differently when called through this interface.
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement = "") = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement = "") = 0;

    // The position is given at creation, and no call here moves the banner afterwards.
    virtual void CreateBanner(const std::string& unit, AdPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, const glm::vec4& color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void LoadBanner(const std::string& unit) = 0;
    virtual void StopBannerAutoRefresh(const std::string& unit) = 0;
    virtual void StartBannerAutoRefresh(const std::string& unit) = 0;
    // Takes a width and no unit, so layout code can ask for the height without naming a banner.
    virtual float GetAdaptiveBannerHeight(float width) const = 0;

    // Unlike banners, MRECs have no load or refresh calls here, just create, show and hide.
    virtual void CreateMRec(const std::string& unit, AdPosition position) = 0;
    virtual void ShowMRec(const std::string& unit) = 0;
    virtual void HideMRec(const std::string& unit) = 0;

    QM_Event<> OnSdkInitialized;
    // Interstitial and Rewarded share one type, so the compiler cannot catch a handler added to
    // the wrong one.
    FullscreenAdEvents Interstitial;
    FullscreenAdEvents Rewarded;
    AdViewEvents Banner;
    AdViewEvents MRec;
};

}  // namespace QuillmoorSDK
