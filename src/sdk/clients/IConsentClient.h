#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QuillmoorSDK {

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    bool hasDebugSettings = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct FormError {
    int code = 0;
    std::string message;
};

// The consent-management service: learns whether the player must be asked,
// shows the consent form when so, and says whether ads may be requested.
// It keeps the player's answer between launches. Answers on the main thread.
class IConsentClient {
public:
    virtual ~IConsentClient() = default;
    virtual void Update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<FormError>)> done) = 0;
    virtual void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) = 0;
    virtual bool CanRequestAds() const = 0;
};

}  // namespace QuillmoorSDK
