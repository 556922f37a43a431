/*
 * Turns one paid impression into an analytics event and an attribution revenue record built from
 * the same parameter list. Report sends the event at once when analytics is ready, otherwise it
 * hands the list to the Resend coroutine. The revenue record doesn't wait for analytics and goes
 * out in the same call.
 */
#include "sdk/DirectAdImpression.h"

#include <cstdio>
#include <map>

#include "sdk/FirebaseManager.h"
#include "sdk/QM_Utils.h"
#include "sdk/clients/ServiceClients.h"

namespace QuillmoorSDK {

std::vector<AnalyticsParameter> DirectAdImpression::Parameters(const AdValue& value,
                                                               const ResponseInfo& response,
                                                               const std::string& format) {
    return {{"ad_platform", std::string("Admob")},
            {"ad_source", response.adSourceName},
            {"ad_unit_name", response.adSourceId},
            {"ad_format", format},
            {"value", static_cast<double>(value.valueMicros) / 1000000.0},
            {"currency", value.currencyCode}};
}

bool DirectAdImpression::Report(Engine::Component& owner, const AdValue& value, const ResponseInfo& response,
                                const std::string& format) {
    const auto parameters = Parameters(value, response, format);
    if (FirebaseManager::IsReady()) {
        QM_Utils::Log("Log ad impression: " + format, LogType::Log);
        if (FirebaseManager* firebase = FirebaseManager::Instance())
            firebase->LogEvent("ad_impression", parameters);
    } else if (!owner.StartCoroutine(Resend(parameters, 2.0f))) {
        // Leaving here also skips the attribution call, so false means that neither report went
        // out.
        return false;
    }
    const double revenue = static_cast<double>(value.valueMicros) / 1000000.0;
    // Attribution takes text only, so numbers are printed with six decimals, enough to keep a
    // single micro: 1.25 becomes "1.250000".
    std::map<std::string, std::string> extra;
    for (auto& p : parameters) {
        std::visit(
            [&](auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    extra[p.name] = v;
                else {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(v));
                    extra[p.name] = text;
                }
            },
            p.value);
    }
    ServiceClients::Attribution().LogAdRevenue(response.adSourceName, AdRevenueNetworkType::Network, revenue,
                                               value.currencyCode, extra);
    return true;
}

// The list is taken by value because the coroutine frame outlives Report's local copy.
Engine::Routine DirectAdImpression::Resend(std::vector<AnalyticsParameter> parameters, float delay) {
    for (;;) {
        co_await Engine::WaitForSeconds(delay);
        if (FirebaseManager::IsReady()) {
            if (FirebaseManager* firebase = FirebaseManager::Instance())
                firebase->LogEvent("ad_impression", parameters);
            co_return;
        }
        // The waits add up, so readiness is checked 2, 6 and 14 seconds after the start, and so on
        // without a limit.
        delay *= 2.0f;
    }
}

}  // namespace QuillmoorSDK
