#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"
#include "game/screens/Popup.h"

class RandomRoller;

// The pre-race roll: one reel per offered animal spins decoys and stops on
// the animal, once the splash no longer covers the screen. A tap ends every
// reel at once. When the roll is over the race
// controls show the start screen and the popup fades out.
class StartView : public Popup {
public:
    // ---- Set by the template
    std::vector<Engine::Ref<RandomRoller>> _randomRoller;  // reels in screen order

    void StartRolling(const std::vector<Configs::ANIMAL_TYPE>& listAnimal);
    void ForceFinish();
    // Closes without sound, vibration or a change of the time scale.
    void OnClickHide(bool isFade) override;
    // A decoy animal other than `exeption`.
    static Configs::ANIMAL_TYPE RandomAnimal(Configs::ANIMAL_TYPE exeption);

    bool IsFinish() const { return _isFinish; }
    bool IsRolling() const { return _isRolling; }

    void Update() override;

private:
    Engine::Routine RollWhenSeen(std::vector<Configs::ANIMAL_TYPE> listAnimal);
    Engine::Routine EndAfter(float delay);
    void EndRoll();

    bool _isFinish = true;
    bool _isRolling = false;  // the reels have started (the screen is uncovered)
    Engine::Coroutine _endTimer;
};
