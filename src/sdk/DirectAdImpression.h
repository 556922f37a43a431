#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "sdk/clients/AdTypes.h"
#include "sdk/clients/IAnalyticsClient.h"

namespace QuillmoorSDK {

// Reports a paid impression of an ad served without mediation (app-open,
// collapsible banner, MREC view): the "ad_impression" analytics event and the
// attribution ad revenue. While analytics is not ready the event is sent
// again later, after 2, 4, 8 ... seconds of game time, on `owner`'s routines.
class DirectAdImpression {
public:
    static std::vector<AnalyticsParameter> Parameters(const AdValue& value, const ResponseInfo& response,
                                                      const std::string& format);
    // false when something went wrong (the caller decides whether to log it).
    static bool Report(Engine::Component& owner, const AdValue& value, const ResponseInfo& response,
                       const std::string& format);
    static Engine::Routine Resend(std::vector<AnalyticsParameter> parameters, float delay);
};

}  // namespace QuillmoorSDK
