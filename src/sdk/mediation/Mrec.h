/*
 * Declares the component behind the MREC format, whose requests depend on an earlier successful
 * initialization.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/clients/AdTypes.h"

namespace QuillmoorSDK {

// The mediated medium rectangle.
class Mrec : public Engine::Component {
public:
    void InitializeMRecAds(AdPosition position);
    void ShowMrec(bool isEnable);
    void ManualRefresh();
    bool IsInit() const { return _isInit; }

    void OnDestroy() override;

private:
    void Unsubscribe();

    // Overwritten by the manager's id before the client sees it.
    std::string _mrecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
    bool _isInit = false;
    // Click subscription ids; empty means not subscribed.
    std::vector<int64_t> _handlers;
};

}  // namespace QuillmoorSDK
