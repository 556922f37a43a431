#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/race/ModelGlider.h"

namespace Engine {
class MeshRenderer;
}

// A glider whose body blends between a walking shape on the ground and a
// flying shape (spread limbs) in the air.
class ModelSquirrel : public ModelGlider {
public:
    static constexpr float WALK_WEIGHT = 0.0f;
    static constexpr float FLY_WEIGHT = 100.0f;
    static constexpr float DURATION = 0.3f;  // seconds of a shape blend

    // Authored: the mesh whose blend shape 0 goes from walking (0) to flying (100).
    Engine::Ref<Engine::MeshRenderer> _skinMesh;

    void CheckCustomAnimation() override;
    void SetAnimState(Configs::ANIM_STATE state) override;
    void AdjustBlendShape(float targetWeight);

    float CurrentWeight() const { return _currentWeight; }
    float TargetWeight() const { return _targetWeight; }

private:
    Engine::Routine ChangeBlendShape();

    float _currentWeight = 0.0f;
    float _targetWeight = 0.0f;
    Engine::Coroutine _blendRoutine;
};
