#include "sdk/clients/ConsentCard.h"

#include "engine/core/World.h"

namespace QuillmoorSDK {

ConsentCard* ConsentCard::Current() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    for (ConsentCard* card : world->FindObjectsOfType<ConsentCard>())
        if (!card->_answered) return card;
    return nullptr;
}

void ConsentCard::Finish(Answer answer) {
    if (_answered) return;
    _answered = true;
    Engine::Destroy(gameObject());
    auto onAnswer = std::move(_onAnswer);
    if (onAnswer) onAnswer(answer);
}

}  // namespace QuillmoorSDK
