#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/foundation/Configs.h"

class PlayerController;
class SkinGroupSO;

// What the race asks of the director that runs it (control's RaceManager):
// the finish, the cameras, the boosts bought before the race, the default
// surface sounds and the skin group the forms wear.
class IRaceDirector {
public:
    virtual ~IRaceDirector() = default;

    // A racer crossed the finish line.
    virtual void OnPlayerFinish(PlayerController* player) = 0;
    virtual void EnableCamera(bool isEnable) = 0;
    // The speed factor bought before the race for a form slot (1 when none).
    virtual float FormBoost(int slot) const = 0;
    virtual Engine::AudioClipPtr GetDefaultAudio(Configs::SPEED_TYPE speed) const = 0;
    virtual const std::shared_ptr<const SkinGroupSO>& SkinGroup() const = 0;

    // The director of the current world, or null.
    static IRaceDirector* Instance();
};
