/*
 * Decides on the device whether consent is needed and gathers the answer on a card. Update has to
 * succeed first: it sets the status from the region and the stored answer, and only then can
 * LoadAndShowConsentFormIfRequired open the card. The card's answer goes to the preference store,
 * where a later Update finds it again. Results come back through callbacks, run by
 * ServiceDispatcher or by the card's answer.
 */
#include "sdk/clients/LocalConsentClient.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/clients/ServiceDispatcher.h"

namespace QuillmoorSDK {

using Engine::PlayerPrefs;

void LocalConsentClient::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> done) {
    // Connection and region are sampled when Update is called; a change during the answer delay
    // has no effect on this answer.
    const bool online =
        Engine::Platform::Get().internetReachability() != Engine::NetworkReachability::NotReachable;
    // A debug geography other than Disabled overrides the region setting in both directions: a
    // value other than EEA counts as outside even when _region is "EEA".
    const bool inRegion = parameters.hasDebugSettings && parameters.debugGeography != DebugGeography::Disabled
                              ? parameters.debugGeography == DebugGeography::EEA
                              : _region == "EEA";
    ServiceDispatcher::Post(_answerDelay, [self = weak_from_this(), online, inRegion,
                                           done = std::move(done)] {
        auto client = self.lock();
        // A client destroyed during the delay gets the same error as a missing connection. A
        // failed update leaves _updated and the status alone, so an earlier success still counts.
        if (!client || !online) {
            done(FormError{2, "The consent information could not be updated: no network connection."});
            return;
        }
        client->_updated = true;
        const bool answered = PlayerPrefs::GetInt(STATUS_KEY, 0) == static_cast<int>(Status::Obtained);
        // The region is tested first: outside it the status is NotRequired even when an answer is
        // stored.
        client->_status = !inRegion ? Status::NotRequired : answered ? Status::Obtained : Status::Required;
        done(std::nullopt);
    });
}

void LocalConsentClient::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<FormError>)> done) {
    if (!_updated) {
        ServiceDispatcher::Post(0.0, [done = std::move(done)] {
            done(FormError{1, "The consent information must be updated before the form is shown."});
        });
        return;
    }
    // Nothing to ask, a card already up or no world to draw in all end without an error, so a
    // caller has to look at CanRequestAds to learn whether consent exists.
    if (_status != Status::Required || _card || !Engine::World::CurrentOrNull()) {
        ServiceDispatcher::Post(0.0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    Engine::GameObject* go = Engine::GameObject::Create("ConsentCard", nullptr, true);
    Engine::DontDestroyOnLoad(go);
    ConsentCard* card = go->AddComponent<ConsentCard>();
    // Dismiss stores nothing and leaves the status Required, so the form can be asked for again.
    // Focus goes back to the app before done runs.
    card->Setup([self = weak_from_this(), done = std::move(done)](ConsentCard::Answer answer) {
        if (Engine::World* world = Engine::World::CurrentOrNull()) world->SendApplicationFocus(true);
        if (auto client = self.lock(); client && answer != ConsentCard::Answer::Dismiss) {
            client->_status = Status::Obtained;
            PlayerPrefs::SetInt(STATUS_KEY, static_cast<int>(Status::Obtained));
            PlayerPrefs::SetInt(PERSONALISED_KEY, answer == ConsentCard::Answer::Consent ? 1 : 0);
        }
        done(std::nullopt);
    });
    _card = card;
    // Paired with the SendApplicationFocus(true) in the answer callback: the app counts as
    // unfocused while the card is up.
    Engine::World::Current().SendApplicationFocus(false);
}

}  // namespace QuillmoorSDK
