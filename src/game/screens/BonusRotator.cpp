#include "game/screens/BonusRotator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void BonusRotator::Awake() { Apply(); }

void BonusRotator::SetBonus(int value) {
    _bonus = value;
    if (auto* text = _textValue.Get()) text->text = std::string("x").append(std::to_string(value));
}

void BonusRotator::EnableAnimation(bool isEnable) { _speed = isEnable ? 1.0f : 0.0f; }

void BonusRotator::SetPhase(float phase) {
    _phase = phase - std::floor(phase);
    Apply();
}

void BonusRotator::Update() {
    if (_speed <= 0.0f || _sweepPeriod <= 0.0f) return;
    SetPhase(_phase + Engine::Time::deltaTime() * _speed / _sweepPeriod);
}

// The pointer swings as a triangle wave from the left end to the right end
// and back; the segment it points into sets the bonus.
void BonusRotator::Apply() {
    const float swing = _phase < 0.5f ? _phase * 2.0f : 2.0f - _phase * 2.0f;  // 0 left .. 1 right
    if (auto* pointer = _pointer.Get())
        pointer->SetLocalEulerAngles({0.0f, 0.0f, _sweepAngle - swing * 2.0f * _sweepAngle});
    if (_segments.empty()) return;
    const int count = static_cast<int>(_segments.size());
    const int segment = std::min(count - 1, static_cast<int>(swing * static_cast<float>(count)));
    if (_segments[segment] != _bonus || !_textValue || _textValue->text.empty()) SetBonus(_segments[segment]);
}
