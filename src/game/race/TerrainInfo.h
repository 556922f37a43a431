#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"

namespace Engine {
class AudioSource;
}

// One terrain segment of the track. Its surface decides which form is fast
// on it; its forward axis is the direction racers move along it (up the face
// for a climbing wall). A wall also carries the mark racers are moved to when
// they switch form near its top. An optional ambient loop follows the sound
// manager's pause, resume, play and stop broadcasts.
class TerrainInfo : public Engine::Component {
public:
    int Length() const { return _length; }
    Configs::SPEED_TYPE SpeedModifyer() const { return _speedModifyer; }
    // World position of the teleport mark; the segment's own position when it
    // has none (only walls carry one).
    glm::vec3 TeleportPosition() const;

    void PauseSound();
    void UnPauseSound();
    void PlaySound();
    void StopSound();

    void Awake() override;
    void OnDestroy() override;

    // Authored values.
    int _length = 0;
    Configs::SPEED_TYPE _speedModifyer = Configs::SPEED_TYPE::LAND;
    Engine::Ref<Engine::Transform> _teleportMark;
    Engine::Ref<Engine::AudioSource> _audio;

private:
    bool _isSubscribed = false;
};
