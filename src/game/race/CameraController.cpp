/*
 * Builds the race's two-camera rig, switches between its cameras and shakes one of them. CreateRig
 * ties each animator state to a camera in the brain, so playing a state is enough to switch, and
 * SetTargets then points both cameras at a racer. A shake is a coroutine that rewrites the follow
 * camera's noise gain frame by frame, while _currentShakeDuration records its length. ShakeCamera
 * and StopShake end every coroutine on this component, so one added for another purpose would be
 * ended too.
 */
#include "game/race/CameraController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/CinemachineBrain.h"
#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

void CameraController::Awake() {
    Singleton::Awake();
    _animator = GetComponent<Engine::Animator>();
}

// A fade cut off midway never reaches its own last lines, so the amplitude and the recorded
// duration are reset here; a leftover duration would block shorter shakes later.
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
    // Compares with the full length of the running shake, not the time it has left: during a 1
    // second shake a 0.5 second request is dropped even near the end. The recorded length falls
    // back to 0 when a shake finishes.
    if (_currentShakeDuration > duration) return;
    _currentShakeDuration = duration;
    // The old fade has to end before the new one starts, or both would write the amplitude and the
    // older one would clear the duration too early.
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
        // With the default linear curve, intensity 2 and duration 0.5, after 0.125 seconds p is
        // 0.25 and the amplitude 2 - 2 * 0.25 = 1.5. The clamp keeps a curve that overshoots from
        // pushing the amplitude below zero or above the intensity.
        SetAmplitude(intensity - intensity * std::clamp(_curve.Evaluate(p), 0.0f, 1.0f));
        if (p >= 1.0f) break;
    }
    // An authored curve may end below 1, so the last step of the loop is no guarantee of a still
    // camera.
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

// Changes only the live camera. A target given by SetTargetWinCam stays on the win camera until
// another call replaces it.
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

CameraController* CameraController::CreateRig(Engine::GameObject* camera) {
    Engine::World::ConstructionBatch batch(Engine::World::Current());
    Engine::GameObject* root = Engine::GameObject::Create("CameraController");
    // The animator goes on before the controller because the controller's Awake looks it up on the
    // same object.
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetController(MakeAnimatorController());
    auto* controller = root->AddComponent<CameraController>();

    auto* follow = Engine::GameObject::Create("FollowCamera", root->transform())
                       ->AddComponent<Engine::CinemachineVirtualCamera>();
    follow->followOffset = {0.0f, 3.2f, -5.5f};
    // Looks ahead, where the next surface comes from, and keeps the racers in
    // the middle band of the screen, above the buttons at the bottom.
    follow->trackedObjectOffset = {0.0f, 0.3f, 2.0f};
    follow->damping = {0.4f, 0.8f, 0.25f};  // seconds; height changes are smoothed most
    follow->fieldOfView = 55.0f;
    // All three lanes stay on a tall phone: racers level with the player keep
    // their bodies inside the screen (tags are kept in by NameTagPlacer).
    follow->minHorizontalFieldOfView = 42.0f;
    // The offset is measured along the world's axes, so a target that turns does not swing the
    // camera around it.
    follow->bindingMode = Engine::CinemachineVirtualCamera::BindingMode::WorldSpace;
    // Only the follow camera gets noise, which is why a shake never shows on the win camera.
    follow->AddNoise();
    controller->_followCam = follow;

    auto* win = Engine::GameObject::Create("WinCamera", root->transform())
                    ->AddComponent<Engine::CinemachineVirtualCamera>();
    win->followOffset = {1.2f, 1.4f, 3.2f};
    win->trackedObjectOffset = {0.0f, 0.5f, 0.0f};
    win->damping = {1.0f, 1.0f, 1.0f};
    win->fieldOfView = 45.0f;
    win->bindingMode = Engine::CinemachineVirtualCamera::BindingMode::WorldSpace;
    controller->_winCam = win;

    // A null camera still gives a complete rig, only without a brain to choose between its
    // cameras. A brain already on the object is reused, with its default blend overwritten.
    if (camera) {
        auto* brain = camera->GetComponent<Engine::CinemachineBrain>();
        if (!brain) brain = camera->AddComponent<Engine::CinemachineBrain>();
        brain->defaultBlend = {Engine::CinemachineBrain::BlendStyle::EaseInOut, 1.0f};
        brain->SetStateDriven(animator, {{FOLLOW_STATE, follow}, {WIN_STATE, win}});
    }
    return controller;
}

void CameraController::SetTargets(Engine::Transform* target) {
    for (Engine::CinemachineVirtualCamera* cam : {_followCam.Get(), _winCam.Get()}) {
        if (!cam) continue;
        cam->follow = target;
        cam->lookAt = target;
        cam->InvalidateState();  // a new target: jump there instead of sweeping across the level
    }
}
