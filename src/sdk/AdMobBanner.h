#pragma once

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "sdk/QM_Singleton.h"
#include "sdk/clients/IAdNetworkClient.h"

namespace QuillmoorSDK {

// The collapsible banner the race director asks for during a race, straight
// from the ad network.
class AdMobBanner : public QM_Singleton<AdMobBanner> {
public:
    enum class BANNER_TYPE : int { NORMAL = 0, COLLAPSIBLE = 1 };
    enum class BANNER_POSITION : int { TOP = 0, BOTTOM = 1 };

    // Settings, taken from the SDK settings when the component is created.
    std::string ANDROID_AD_UNIT_ID;
    std::string IOS_AD_UNIT_ID;
    bool IsDebug = false;
    BANNER_POSITION _bannerPosition = BANNER_POSITION::BOTTOM;

    // True while a race is being played.
    bool IsInGame = false;

    void LoadAd(BANNER_TYPE type);
    void CreateBannerView();
    void HideBannerView();
    void ActiveBannerView();
    void DestroyBannerView();
    bool HasBannerView() const { return static_cast<bool>(_bannerView); }
    const std::string& AdUnitId() const { return _adUnitId; }

    void Awake() override;
    void OnDestroy() override;

private:
    void ListenToAdEvents();
    std::string NewGuid();

    std::string _adUnitId;
    std::shared_ptr<IBannerView> _bannerView;
    Engine::RandomStream _guidStream{Engine::Random::seed() ^ 0xB4A77E5ull};
};

}  // namespace QuillmoorSDK
