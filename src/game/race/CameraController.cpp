#include "game/race/CameraController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/core/Time.h"

void CameraController::Awake() {
    Singleton::Awake();
    _animator = GetComponent<Engine::Animator>();
}

void CameraController::OnDisable() { StopShake(); }

std::shared_ptr<Engine::AnimatorController> CameraController::MakeAnimatorController() {
    auto controller = std::make_shared<Engine::AnimatorController>("Cameras");
    controller->AddState(FOLLOW_STATE);
    controller->AddState(WIN_STATE);
    return controller;
}

float CameraController::ShakeAmplitude() const {
    Engine::CinemachineVirtualCamera* cam = _followCam.Get();
    Engine::CameraNoise* noise = cam ? cam->GetNoise() : nullptr;
    return noise ? noise->amplitudeGain : 0.0f;
}

void CameraController::SetAmplitude(float amplitude) {
    if (Engine::CinemachineVirtualCamera* cam = _followCam.Get())
        if (Engine::CameraNoise* noise = cam->GetNoise()) noise->amplitudeGain = amplitude;
}

void CameraController::ShakeCamera(float duration, float intensity) {
    if (_currentShakeDuration > duration) return;
    _currentShakeDuration = duration;
    StopAllCoroutines();
    SetAmplitude(intensity);
    StartCoroutine(FadeShake(duration, intensity));
}

Engine::Routine CameraController::FadeShake(float duration, float intensity) {
    float elapsed = 0.0f;
    for (;;) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        // A zero-length shake is over at its first frame.
        const float p = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        SetAmplitude(intensity - intensity * std::clamp(_curve.Evaluate(p), 0.0f, 1.0f));
        if (p >= 1.0f) break;
    }
    SetAmplitude(0.0f);
    _currentShakeDuration = 0.0f;
}

void CameraController::StopShake() {
    StopAllCoroutines();
    SetAmplitude(0.0f);
    _currentShakeDuration = 0.0f;
}

void CameraController::ShowWinCamera() {
    if (Engine::Animator* animator = _animator.Get()) animator->Play(WIN_STATE);
    StopShake();
}

void CameraController::ResetCamera() {
    if (Engine::Animator* animator = _animator.Get()) animator->Play(FOLLOW_STATE);
}

void CameraController::SetTargetWinCam(Engine::Transform* target) {
    if (Engine::CinemachineVirtualCamera* cam = _winCam.Get()) {
        cam->follow = target;
        cam->lookAt = target;
    }
    if (Engine::Animator* animator = _animator.Get()) animator->Play(WIN_STATE);
    StopAllCoroutines();
}
