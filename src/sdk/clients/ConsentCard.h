#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}  // namespace Engine

namespace QuillmoorSDK {

// The consent form of the local consent client: the player consents, declines
// (ads stay non-personalised) or closes it without an answer (ads may then not
// be requested). Tests and the autopilot answer it through the same calls as
// its buttons. While it is up the app has lost focus.
class ConsentCard : public Engine::Component {
public:
    enum class Answer { Consent, Decline, Dismiss };

    static ConsentCard* Current();

    void Consent() { Finish(Answer::Consent); }
    void Decline() { Finish(Answer::Decline); }
    void Dismiss() { Finish(Answer::Dismiss); }
    bool IsAnswered() const { return _answered; }

    Engine::Button* consentButton() const { return _consent.Get(); }
    Engine::Button* declineButton() const { return _decline.Get(); }
    Engine::Button* closeButton() const { return _close.Get(); }

    // Set right after the card is created; builds its widgets on the card's own (UI) object.
    void Setup(std::function<void(Answer)> onAnswer);

    void Awake() override;

private:
    // The cards of this kind alive in any world, so finding the one that is up
    // does not search the world (the autopilot asks every frame).
    static std::vector<Engine::Ref<ConsentCard>>& Live();

    void Finish(Answer answer);

    std::function<void(Answer)> _onAnswer;
    bool _answered = false;
    Engine::Ref<Engine::Button> _consent, _decline, _close;
};

}  // namespace QuillmoorSDK
