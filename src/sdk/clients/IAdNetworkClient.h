#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/QM_Event.h"
#include "sdk/clients/AdTypes.h"

namespace QuillmoorSDK {

// A loaded app-open ad of the ad network.
class IAppOpenAd {
public:
    virtual ~IAppOpenAd() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    QM_Event<const AdValue&> OnAdPaid;
    QM_Event<> OnAdImpressionRecorded;
    QM_Event<> OnAdClicked;
    QM_Event<> OnAdFullScreenContentOpened;
    QM_Event<> OnAdFullScreenContentClosed;
    QM_Event<const AdError&> OnAdFullScreenContentFailed;
};

struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;
    static AdSize MediumRectangle() { return {300, 250, false}; }
};

// A banner view of the ad network (a collapsible banner or an MREC).
class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    QM_Event<> OnBannerAdLoaded;
    QM_Event<const AdError&> OnBannerAdLoadFailed;
    QM_Event<const AdValue&> OnAdPaid;
    QM_Event<> OnAdImpressionRecorded;
    QM_Event<> OnAdClicked;
    QM_Event<> OnAdFullScreenContentOpened;
    QM_Event<> OnAdFullScreenContentClosed;
};

enum class AppState { Foreground, Background };
const char* ToString(AppState state);

struct AdapterStatus {
    bool initialized = false;
    std::string description;
};

// The ad network used without mediation: app-open ads, banner views and the
// app's foreground/background notifications. Events arrive on the main thread.
class IAdNetworkClient {
public:
    virtual ~IAdNetworkClient() = default;
    virtual void Initialize(std::function<void(const std::map<std::string, AdapterStatus>&)> done) = 0;
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    using AppOpenLoaded = std::function<void(std::shared_ptr<IAppOpenAd> ad, std::optional<AdError> error)>;
    virtual void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AppOpenLoaded done) = 0;
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& unit, AdSize size,
                                                          AdPosition position) = 0;
    virtual AdSize GetAnchoredAdaptiveBannerSize(int width) const = 0;
    // Foreground/background changes of the app, as the device reports them.
    virtual QM_Event<AppState>& AppStateChanged() = 0;
};

}  // namespace QuillmoorSDK
