#pragma once

#include "engine/core/Ref.h"
#include "game/race/ModelBase.h"

// What the two gliding forms share. In the air (or on a wall) they check
// every physics step whether something blocks them right ahead; pressed
// against something for BLOCK_THRESHOLD steps in a row they slide down along
// DROP_VECTOR until they land. Otherwise they follow their fall vector,
// which carries them forward while they sink.
class ModelGlider : public ModelBase {
public:
    static constexpr float FORWARD_RANGE = 0.1f;  // world units
    static constexpr int BLOCK_THRESHOLD = 5;     // physics steps
    static constexpr glm::vec3 DROP_VECTOR{0.0f, -0.75f, 0.1f};

    // Authored: the point the blocked check is cast from (the model's own
    // position when unset).
    Engine::Ref<Engine::Transform> _sensorPos;

    glm::vec3 GetFallVelocityVector() override;
    void ScanEnviroment() override;

    bool IsBlock() const { return _isBlock; }
    int BlockFrameCount() const { return _blockFrameCount; }

    void OnEnable() override;
    void FixedUpdate() override;

protected:
    bool _isBlock = false;
    int _blockFrameCount = 0;
};
