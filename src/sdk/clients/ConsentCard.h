#pragma once

#include <functional>

#include "engine/core/Component.h"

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

    void Setup(std::function<void(Answer)> onAnswer) { _onAnswer = std::move(onAnswer); }
    bool WantsFrameUpdates() const override { return false; }

private:
    void Finish(Answer answer);

    std::function<void(Answer)> _onAnswer;
    bool _answered = false;
};

}  // namespace QuillmoorSDK
