/*
 * Runs one full-screen test ad from set-up to dismissal. Setup stores the callbacks and builds the
 * widgets, Update adds unscaled time until the duration is reached, and Complete and Close report
 * through the stored callbacks. The complete and closed flags guard those reports, so a card sends
 * each at most once. Awake enters the card in a per-world list, which Current searches for a card
 * that is active and not yet closed.
 */
#include "sdk/clients/AdCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/clients/CardLayout.h"

namespace QuillmoorSDK {

// The current world's cards.
std::vector<Engine::Ref<AdCard>>& AdCard::Live() {
    struct LiveCards {
        std::vector<Engine::Ref<AdCard>> cards;
    };
    return Engine::World::Current().Local<LiveCards>().cards;
}

void AdCard::Awake() { Live().emplace_back(this); }

AdCard* AdCard::Current() {
    auto& cards = Live();
    // Entries whose card is gone are dropped first, because the loop dereferences the remaining
    // ones without a check.
    std::erase_if(cards, [](const Engine::Ref<AdCard>& card) { return !card; });
    for (const Engine::Ref<AdCard>& card : cards)
        if (!card->_isClosed && card->gameObject()->activeInHierarchy()) return card.Get();
    return nullptr;
}

void AdCard::Setup(Kind kind, std::string unit, double duration, std::function<void()> onComplete,
                   std::function<void(bool complete)> onClosed, std::function<void()> onClicked) {
    _kind = kind;
    _unit = std::move(unit);
    _duration = duration;
    _onComplete = std::move(onComplete);
    _onClosed = std::move(onClosed);
    _onClicked = std::move(onClicked);

    static const char* kTitles[] = {"Interstitial ad", "Rewarded ad", "App-open ad"};
    Engine::GameObject& root = *gameObject();
    CardLayout::MakeCanvas(root, glm::vec4(0.06f, 0.07f, 0.12f, 1.0f));
    Engine::Transform* parent = root.transform();
    CardLayout::AddText(parent, "Network", "Form Dash test network", glm::vec2(0, 760), glm::vec2(1000, 80),
                        44);
    CardLayout::AddText(parent, "Title", kTitles[static_cast<int>(_kind)], glm::vec2(0, 560),
                        glm::vec2(1000, 140), 96);
    _adButton = CardLayout::AddButton(parent, "Ad", "Learn more", glm::vec2(0, 0), glm::vec2(900, 700),
                                      glm::vec4(0.25f, 0.45f, 0.85f, 1.0f), [this] { Click(); });
    _status = CardLayout::AddText(parent, "Status", "", glm::vec2(0, -520), glm::vec2(1000, 100), 52);
    _closeButton = CardLayout::AddButton(parent, "Close", "Close", glm::vec2(0, -760), glm::vec2(600, 150),
                                         glm::vec4(0.3f, 0.3f, 0.35f, 1.0f), [this] { Close(); });
    RefreshStatus();
}

// The countdown under the ad and, for a rewarded ad, what closing it now costs.
void AdCard::RefreshStatus() {
    Engine::Text* status = _status.Get();
    if (!status) return;
    // Rounded up, so a 15 s ad with 14.2 s played shows 1, not 0; the max keeps an overshoot at 0.
    const int left = static_cast<int>(std::ceil(std::max(0.0, _duration - _elapsed)));
    if (_kind == Kind::Rewarded)
        status->text = _isComplete ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
    else
        status->text = _isComplete ? "" : std::to_string(left) + " s";
    if (Engine::Button* close = _closeButton.Get())
        if (auto* label = close->GetComponentInChildren<Engine::Text>())
            label->text = _kind == Kind::Rewarded && !_isComplete ? "Close (no reward)" : "Close";
}

void AdCard::Update() {
    if (_isClosed || _isComplete) return;
    _elapsed += Engine::Time::unscaledDeltaTime();
    if (_elapsed >= _duration) Complete();
    RefreshStatus();
}

void AdCard::Complete() {
    if (_isComplete) return;
    // Set before the callback runs, so a callback that closes the card already reports a completed
    // ad and cannot cause a second completion.
    _isComplete = true;
    // WatchToEnd can arrive early: 4 s into a 15 s ad, the elapsed time jumps to 15.
    _elapsed = std::max(_elapsed, _duration);
    RefreshStatus();
    if (_onComplete) _onComplete();
}

void AdCard::Close() {
    if (_isClosed) return;
    _isClosed = true;
    Engine::Destroy(gameObject());
    // Moved to a local so the function being called does not depend on the card's member while it
    // runs.
    auto onClosed = std::move(_onClosed);
    if (onClosed) onClosed(_isComplete);
}

void AdCard::WatchToEnd() {
    if (_isClosed) return;
    Complete();
    Close();
}

void AdCard::Click() {
    if (!_isClosed && _onClicked) _onClicked();
}

}  // namespace QuillmoorSDK
