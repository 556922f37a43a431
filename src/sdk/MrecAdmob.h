#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/clients/IAdNetworkClient.h"

namespace QuillmoorSDK {

// A medium-rectangle view straight from the ad network (nothing in the game
// loads it yet; the app-open manager can show or hide it).
class MrecAdmob : public Engine::Component {
public:
    // Settings, taken from the SDK settings when the component is created.
    std::string AdsId;
    bool _isDebug = false;

    void LoadAdMrec();
    void CreateBannerView();
    void DestroyMrec();
    void Show(bool isShow);
    bool HasView() const { return static_cast<bool>(_bannerView); }

    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IBannerView> _bannerView;
};

}  // namespace QuillmoorSDK
