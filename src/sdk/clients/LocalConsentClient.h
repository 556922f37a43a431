#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "sdk/clients/ConsentCard.h"
#include "sdk/clients/IConsentClient.h"

namespace QuillmoorSDK {

// Consent gathered on the device itself. A device in the consent region
// (setting "EEA", or the debug geography) must answer the consent card once;
// the answer is kept in the preference store between launches. Without a
// connection the information update fails. Create it with std::make_shared.
class LocalConsentClient final : public IConsentClient,
                                 public std::enable_shared_from_this<LocalConsentClient> {
public:
    enum class Status : int { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
    static constexpr const char* STATUS_KEY = "QM_ConsentStatus";
    static constexpr const char* PERSONALISED_KEY = "QM_ConsentPersonalised";

    explicit LocalConsentClient(std::string region, double answerDelay = 0.1)
        : _region(std::move(region)), _answerDelay(answerDelay) {}

    void Update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> done) override;
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) override;
    bool CanRequestAds() const override {
        return _status == Status::Obtained || _status == Status::NotRequired;
    }

    Status status() const { return _status; }
    ConsentCard* ShowingCard() const { return _card.Get(); }

private:
    std::string _region;
    double _answerDelay;
    bool _updated = false;
    Status _status = Status::Unknown;
    Engine::Ref<ConsentCard> _card;
};

}  // namespace QuillmoorSDK
