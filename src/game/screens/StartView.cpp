/*
 * Drives the roll from its start to the fade-out. StartRolling launches a coroutine that waits for
 * the splash to clear, starts the reels and then sits out a delay before EndRoll. A tap goes
 * through Update to ForceFinish, which replaces that coroutine with a shorter delay. _endTimer
 * holds whichever of the two is pending, so only one of them reaches EndRoll.
 */
#include "game/screens/StartView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/race/SkinDataSO.h"
#include "game/race/SkinGroupSO.h"
#include "game/screens/RandomRoller.h"
#include "game/screens/UIManager.h"

using Configs::ANIMAL_TYPE;

namespace {

// Gives null when the group or the skin is missing; the reel then gets an empty sprite.
SpritePtr PreviewOf(const SkinGroupSO* group, ANIMAL_TYPE animal) {
    if (!group) return nullptr;
    SkinDataPtr skin = group->GetSkins(animal);
    return skin ? skin->GetPreview() : nullptr;
}

}  // namespace

ANIMAL_TYPE StartView::RandomAnimal(ANIMAL_TYPE exeption) {
    const int e = static_cast<int>(exeption);
    const int drawn =
        e >= 5 ? Engine::Random::Range(0, e) : Engine::Random::Range(e + 1, Configs::ANIMAL_TYPE_COUNT);
    return static_cast<ANIMAL_TYPE>(drawn);
}

void StartView::StartRolling(const std::vector<ANIMAL_TYPE>& listAnimal) {
    _isFinish = false;
    // Keeps ForceFinish from acting until the reels have started.
    _isRolling = false;
    if (_endTimer) StopCoroutine(_endTimer);
    _endTimer = StartCoroutine(RollWhenSeen(listAnimal));
}

// The roll is for the player to watch: it waits while the splash covers the
// screen (the consent card holds the splash while it asks).
Engine::Routine StartView::RollWhenSeen(std::vector<ANIMAL_TYPE> listAnimal) {
    co_await Engine::WaitUntil([] {
        UIManager* host = UIManager::Instance();
        // Without a host there is no splash to wait for.
        return !host || !host->IsSplasing();
    });
    _isRolling = true;
    RaceManager* race = RaceManager::Instance();
    const SkinGroupSO* group = race ? race->SkinGroup().get() : nullptr;
    for (size_t i = 0; i < _randomRoller.size(); ++i) {
        RandomRoller* roller = _randomRoller[i].Get();
        if (!roller) continue;
        // Reels beyond the offered animals are hidden and not started.
        const bool isShown = i < listAnimal.size();
        roller->gameObject()->SetActive(isShown);
        if (!isShown) continue;
        roller->InitRoller(PreviewOf(group, listAnimal[i]), PreviewOf(group, RandomAnimal(listAnimal[i])));
    }
    // Three animals give 3 * 0.65 + 0.2 = 2.15 s.
    co_await EndAfter(static_cast<float>(listAnimal.size()) * 0.65f + 0.2f);
}

Engine::Routine StartView::EndAfter(float delay) {
    co_await Engine::WaitForSeconds(delay);
    // Dropped before EndRoll, so that a later StartRolling does not try to stop this coroutine.
    _endTimer = {};
    EndRoll();
}

void StartView::EndRoll() {
    // Set first, so IsFinish() is already true when the controls refresh.
    _isFinish = true;
    if (auto* controls = PlayerInput::Instance()) controls->UpdateGamePlayUI();
    OnClickHide(true);
}

void StartView::ForceFinish() {
    // Further taps are ignored as well, so they cannot prolong the closing delay.
    if (_isFinish || !_isRolling) return;
    _isFinish = true;
    // Otherwise the full-length timer would also run and end the roll a second time.
    if (_endTimer) StopCoroutine(_endTimer);
    _endTimer = StartCoroutine(EndAfter(0.5f));
    for (auto& roller : _randomRoller)
        if (RandomRoller* r = roller.Get()) r->ForceFinishRoll();
}

void StartView::OnClickHide(bool isFade) {
    if (!IsAllowClick) return;
    if (isFade)
        OnFadeOut();
    else
        OnHide();
}

void StartView::Update() {
    // The touch is read only when there is one.
    const bool touchBegan =
        Engine::Input::touchCount() > 0 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began;
    if (touchBegan || Engine::Input::GetMouseButtonDown(0)) ForceFinish();
}
