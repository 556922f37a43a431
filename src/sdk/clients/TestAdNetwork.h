#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/IAdNetworkClient.h"
#include "sdk/clients/IMediationClient.h"

namespace QuillmoorSDK {

struct SDKSettings;
class AppStateRelay;

// The local ad network, standing in for both the mediation library and the
// ad network used without it. Ads load after a delay of real time and can be
// told to fail or to run out of fill; full-screen ads show an AdCard that
// takes the app's focus while it is up; rewarded ads pay only when watched to
// the end; every shown ad reports a paid impression. Everything it answers
// arrives on the main thread, on a later frame, through the ServiceDispatcher.
// Create it with std::make_shared: pending answers hold it weakly.
class TestAdNetwork final : public IMediationClient,
                            public IAdNetworkClient,
                            public std::enable_shared_from_this<TestAdNetwork> {
public:
    struct Switches {
        double loadDelay = 1.0;  // real seconds an ad load takes
        bool fill = true;        // false: loads end in "no fill"
        bool failLoads = false;  // true: loads end in a network error
        bool failShow = false;   // true: full-screen ads fail to display
        double interstitialSeconds = 5.0;
        double rewardedSeconds = 15.0;
        double appOpenSeconds = 3.0;
        double revenue = 0.002;  // US dollars per paid impression
    };
    static constexpr const char* NETWORK_NAME = "Quillmoor Test Network";
    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_NETWORK = -1009;
    static constexpr int ERROR_NOT_READY = -24;

    explicit TestAdNetwork(const SDKSettings& settings);
    Switches& switches() { return _switches; }

    // What is on screen, for tests, the autopilot and the renderer.
    AdCard* ShowingCard() const { return _card.Get(); }
    bool IsBannerVisible(const std::string& unit) const;
    bool IsMRecVisible(const std::string& unit) const;
    bool IsLoaded(const std::string& unit) const;
    int LoadRequests(const std::string& unit) const;
    bool IsMediationDebuggerShown() const { return _debuggerShown; }
    const std::map<std::string, std::string>& BannerExtras(const std::string& unit) const;
    const std::vector<std::string>& TestDeviceIds() const { return _testDeviceIds; }
    const std::string& SdkKey() const { return _sdkKey; }
    bool HasUserConsent() const { return _consent; }

    // IMediationClient
    void SetSdkKey(const std::string& sdkKey) override { _sdkKey = sdkKey; }
    void SetHasUserConsent(bool consent) override { _consent = consent; }
    void SetDoNotSell(bool doNotSell) override { _doNotSell = doNotSell; }
    void SetUserId(const std::string& userId) override { _userId = userId; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void ShowMediationDebugger() override { _debuggerShown = true; }
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override { return IsLoaded(unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement = "") override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override { return IsLoaded(unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement = "") override;
    void CreateBanner(const std::string& unit, AdPosition position) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& unit, const glm::vec4& color) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void LoadBanner(const std::string& unit) override;
    void StopBannerAutoRefresh(const std::string& unit) override;
    void StartBannerAutoRefresh(const std::string& unit) override;
    float GetAdaptiveBannerHeight(float width) const override;
    void CreateMRec(const std::string& unit, AdPosition position) override;
    void ShowMRec(const std::string& unit) override;
    void HideMRec(const std::string& unit) override;

    // IAdNetworkClient
    void Initialize(std::function<void(const std::map<std::string, AdapterStatus>&)> done) override;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override { _testDeviceIds = ids; }
    void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AppOpenLoaded done) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& unit, AdSize size,
                                                  AdPosition position) override;
    AdSize GetAnchoredAdaptiveBannerSize(int width) const override;
    QM_Event<AppState>& AppStateChanged() override;

    // Used by the network's own ads and views.
    std::optional<AdError> LoadOutcome() const;
    AdInfo Info(const std::string& unit, const std::string& format, const std::string& placement = "") const;
    // Puts a card up; false (nothing shown) when one is already up.
    bool ShowCard(AdCard::Kind kind, const std::string& unit, double duration,
                  std::function<void()> onComplete, std::function<void(bool)> onClosed,
                  std::function<void()> onClicked);
    void RaiseAppState(AppState state) { _appState.Invoke(state); }

private:
    struct FullscreenUnit {
        bool loading = false;
        bool loaded = false;
        int loadRequests = 0;
    };
    struct ViewUnit {
        bool created = false;
        bool visible = false;
        bool loaded = false;
        bool autoRefresh = true;
        AdPosition position = AdPosition::BottomCenter;
        std::map<std::string, std::string> extras;
        glm::vec4 background{0.0f};
        Engine::Ref<Engine::GameObject> drawn;  // what the screen shows while visible
    };

    void LoadFullscreen(const std::string& unit, FullscreenAdEvents& events, const char* format);
    void ShowFullscreen(const std::string& unit, const std::string& placement, bool rewarded);
    void LoadView(const std::string& unit, bool mrec);
    void SyncView(const std::string& unit, bool mrec);

    Switches _switches;
    std::string _sdkKey, _userId;
    bool _consent = false, _doNotSell = false, _initialized = false, _debuggerShown = false;
    std::vector<std::string> _testDeviceIds;
    std::map<std::string, FullscreenUnit> _fullscreen;
    std::map<std::string, ViewUnit> _banners;
    std::map<std::string, ViewUnit> _mrecs;
    Engine::Ref<AdCard> _card;
    QM_Event<AppState> _appState;
    Engine::Ref<AppStateRelay> _relay;
    int64_t _impressionCounter = 0;
};

}  // namespace QuillmoorSDK
