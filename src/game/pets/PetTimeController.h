#pragma once

#include "engine/core/Coroutine.h"
#include "game/foundation/Singleton.h"

// Counts the current pet's time down, one second of game time per step, and
// ends the pet when it runs out. The time left is cached when the app loses
// focus, so a pet continues after a restart.
class PetTimeController : public Singleton<PetTimeController> {
public:
    int PetTime() const { return _petTime; }

    // Starts a new pet time of `time` seconds for the current pet, or clears
    // the timer when there is none.
    void SetPetTime(int time);

    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Routine Countdown();

    int _petTime = 0;
    Engine::Coroutine _countdown;
};
