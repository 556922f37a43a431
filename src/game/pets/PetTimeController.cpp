/*
 * Runs the current pet's countdown as one coroutine, restarted through SetPetTime both for a new
 * pet and on enabling, when the cached time is picked up again.
 */
#include "game/pets/PetTimeController.h"

#include "engine/core/GameObject.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/UserData.h"
#include "game/screens/UIManager.h"

void PetTimeController::SetPetTime(int time) {
    // Stopped first, or two countdowns would each take seconds off the same time.
    if (_countdown) StopCoroutine(_countdown);
    _countdown = {};
    UserData::SetCachePetTime(time);
    if (UserData::CurrentPet() != 0) {
        _petTime = time;
        if (time <= 0)
            UserData::SetCurrentPet(0);
        else if (isActiveAndEnabled())
            _countdown = StartCoroutine(Countdown());
    } else {
        _petTime = 0;
        UserData::SetCachePetTime(0);
    }
}

Engine::Routine PetTimeController::Countdown() {
    while (true) {
        // Lowered before the wait: a time of 3 shows 2, 1 and 0 for a second each, then the
        // countdown ends.
        --_petTime;
        if (auto* hub = GameEventHub::Instance()) hub->OnPetTimeChange.Invoke();
        co_await Engine::WaitForSeconds(1.0f);
        if (_petTime <= 0) {
            UserData::SetCurrentPet(0);
            if (auto* host = UIManager::Instance()) host->ShowToast("SPIRIT ANIMAL TIME OUT!");
            _countdown = {};
            co_return;
        }
    }
}

void PetTimeController::OnEnable() { SetPetTime(UserData::CachePetTime()); }

void PetTimeController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) UserData::SetCachePetTime(_petTime);
}
