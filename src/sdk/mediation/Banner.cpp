#include "sdk/mediation/Banner.h"

#include "sdk/QM_GameHooks.h"
#include "sdk/QM_Utils.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/mediation/MediationManager.h"

namespace QuillmoorSDK {

void Banner::InitializeBannerAds(bool isAdaptive, AdPosition position) {
    MediationManager* manager = GetComponent<MediationManager>();
    _bannerAdUnitId = manager ? manager->BANNER_ID() : std::string();
    if (_bannerAdUnitId.empty()) {
        QM_Utils::Log("BannerAds key empty, Aborting", LogType::Warning);
        _isInit = false;
        return;
    }
    IMediationClient& client = ServiceClients::Mediation();
    client.CreateBanner(_bannerAdUnitId, position);
    client.SetBannerExtraParameter(_bannerAdUnitId, "adaptive_banner", isAdaptive ? "true" : "false");
    client.SetBannerBackgroundColor(_bannerAdUnitId, glm::vec4(1.0f));
    if (_handlers.empty()) {
        // A click sends the player out of the game: the next return shows no ad.
        _handlers.push_back(client.Banner.OnAdClicked.Add([this](const std::string& unit, const AdInfo&) {
            if (unit == _bannerAdUnitId) MediationManager::IsSkipResumeAds = true;
        }));
    }
    QM_Utils::Log("Initialize BannerAds", LogType::Log);
    _isInit = true;
    // While the splash covers the screen the banner waits; the splash shows it when it first uncovers.
    if (auto& splashing = QM_GameHooks::Get().IsSplashing; splashing && splashing())
        client.HideBanner(_bannerAdUnitId);
}

void Banner::OnDestroy() { Unsubscribe(); }

void Banner::Unsubscribe() {
    for (auto id : _handlers) ServiceClients::Mediation().Banner.OnAdClicked.Remove(id);
    _handlers.clear();
}

void Banner::ShowBanner(bool isEnable) {
    if (!_isInit) return;
    if (isEnable)
        ServiceClients::Mediation().ShowBanner(_bannerAdUnitId);
    else
        ServiceClients::Mediation().HideBanner(_bannerAdUnitId);
}

void Banner::ManualRefresh() {
    if (!_isInit) return;
    IMediationClient& client = ServiceClients::Mediation();
    client.StopBannerAutoRefresh(_bannerAdUnitId);
    client.LoadBanner(_bannerAdUnitId);
    client.StartBannerAutoRefresh(_bannerAdUnitId);
}

float Banner::GetBannerHeight() const {
    // The full screen width in the reference canvas the game lays out on.
    constexpr float kScreenWidth = 1080.0f;
    return ServiceClients::Mediation().GetAdaptiveBannerHeight(kScreenWidth);
}

}  // namespace QuillmoorSDK
