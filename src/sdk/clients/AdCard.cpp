#include "sdk/clients/AdCard.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace QuillmoorSDK {

AdCard* AdCard::Current() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    for (AdCard* card : world->FindObjectsOfType<AdCard>())
        if (!card->_isClosed) return card;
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
}

void AdCard::Update() {
    if (_isClosed || _isComplete) return;
    _elapsed += Engine::Time::unscaledDeltaTime();
    if (_elapsed >= _duration) Complete();
}

void AdCard::Complete() {
    if (_isComplete) return;
    _isComplete = true;
    _elapsed = std::max(_elapsed, _duration);
    if (_onComplete) _onComplete();
}

void AdCard::Close() {
    if (_isClosed) return;
    _isClosed = true;
    Engine::Destroy(gameObject());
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
