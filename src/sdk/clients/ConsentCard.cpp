/*
 * Shows a privacy question with three buttons and passes on the one answer the player gives. Setup
 * keeps the callback and builds the widgets; each button leads to Finish, which accepts the first
 * answer, requests the card's destruction and then runs the callback. Cards register themselves in
 * Awake in a per-world list, where Current finds one still waiting for an answer.
 */
#include "sdk/clients/ConsentCard.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/clients/CardLayout.h"

namespace QuillmoorSDK {

// The current world's cards.
std::vector<Engine::Ref<ConsentCard>>& ConsentCard::Live() {
    // Being local to this function, this is a different type from AdCard's LiveCards, so the two
    // lists stay apart.
    struct LiveCards {
        std::vector<Engine::Ref<ConsentCard>> cards;
    };
    return Engine::World::Current().Local<LiveCards>().cards;
}

void ConsentCard::Awake() { Live().emplace_back(this); }

ConsentCard* ConsentCard::Current() {
    auto& cards = Live();
    std::erase_if(cards, [](const Engine::Ref<ConsentCard>& card) { return !card; });
    for (const Engine::Ref<ConsentCard>& card : cards)
        if (!card->_answered && card->gameObject()->activeInHierarchy()) return card.Get();
    return nullptr;
}

void ConsentCard::Setup(std::function<void(Answer)> onAnswer) {
    _onAnswer = std::move(onAnswer);
    Engine::GameObject& root = *gameObject();
    CardLayout::MakeCanvas(root, glm::vec4(0.95f, 0.95f, 0.97f, 1.0f));
    Engine::Transform* parent = root.transform();
    auto dark = [](Engine::Text* text) { text->color = glm::vec4(0.1f, 0.1f, 0.15f, 1.0f); };
    dark(CardLayout::AddText(parent, "Title", "Your privacy", glm::vec2(0, 600), glm::vec2(1000, 140), 84));
    dark(
        CardLayout::AddText(parent, "Body",
                            "Form Dash and its partners use your device's identifier to show ads and measure "
                            "them. Do you consent to personalised ads?",
                            glm::vec2(0, 200), glm::vec2(900, 500), 46));
    _consent = CardLayout::AddButton(parent, "Consent", "Consent", glm::vec2(0, -300), glm::vec2(800, 150),
                                     glm::vec4(0.2f, 0.45f, 0.9f, 1.0f), [this] { Consent(); });
    _decline =
        CardLayout::AddButton(parent, "Decline", "Do not consent", glm::vec2(0, -500), glm::vec2(800, 150),
                              glm::vec4(0.35f, 0.35f, 0.4f, 1.0f), [this] { Decline(); });
    _close = CardLayout::AddButton(parent, "Close", "Decide later", glm::vec2(0, -700), glm::vec2(500, 110),
                                   glm::vec4(0.6f, 0.6f, 0.65f, 1.0f), [this] { Dismiss(); });
}

void ConsentCard::Finish(Answer answer) {
    if (_answered) return;
    // Set before the callback runs, so Current no longer returns this card and a further button
    // press or call is ignored, even from inside the callback.
    _answered = true;
    Engine::Destroy(gameObject());
    auto onAnswer = std::move(_onAnswer);
    if (onAnswer) onAnswer(answer);
}

}  // namespace QuillmoorSDK
