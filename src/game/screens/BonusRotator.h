#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
class Text;
}  // namespace Engine

// The bonus wheel of the results. Its pointer sweeps back and forth across
// the multiplier segments; the segment under the pointer sets the bonus as it
// passes. The sweep stops while the animation speed is 0.
class BonusRotator : public Engine::Component {
public:
    // ---- Set by the template
    Engine::Ref<Engine::Text> _textValue;
    Engine::Ref<Engine::Transform> _pointer;  // the needle that sweeps
    // The multipliers of the segments, left to right.
    std::vector<int> _segments{2, 3, 5, 3, 2};
    float _sweepAngle = 60.0f;  // degrees either side of the centre
    float _sweepPeriod = 2.0f;  // seconds for a full left-right-left sweep

    int Bonus() const { return _bonus; }
    void SetBonus(int value);
    void EnableAnimation(bool isEnable);
    bool IsAnimating() const { return _speed > 0.0f; }
    // Where the sweep is, 0 to 1 over a period; for tests and the wheel's look.
    float Phase() const { return _phase; }
    void SetPhase(float phase);

    void Awake() override;
    void Update() override;

private:
    void Apply();

    int _bonus = 2;
    float _speed = 1.0f;
    float _phase = 0.0f;
};
