/*
 * Declares the component that creates one banner through the mediation client and then shows,
 * hides or reloads it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/clients/AdTypes.h"

namespace QuillmoorSDK {

// The mediated banner.
class Banner : public Engine::Component {
public:
    void InitializeBannerAds(bool isAdaptive, AdPosition position);
    void ShowBanner(bool isEnable);
    void ManualRefresh();
    float GetBannerHeight() const;
    bool IsInit() const { return _isInit; }

    void OnDestroy() override;

private:
    void Unsubscribe();

    std::string _bannerAdUnitId;
    // Stays false when the unit id is empty, which turns show and refresh calls into no-ops.
    bool _isInit = false;
    std::vector<int64_t> _handlers;
};

}  // namespace QuillmoorSDK
