#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

namespace Engine {
class GameObject;
class Animator;
class AnimatorController;
class CinemachineVirtualCamera;
class Transform;
}  // namespace Engine

// Owns the race cameras: the follow camera that trails the player and the
// win camera that frames the winner (the zoo reuses it for close-ups). An
// animator on the same object picks the live one by its state; this class
// only chooses the state. It also shakes the follow camera, fading the
// strength out along an authored curve.
class CameraController : public Engine::Singleton<CameraController> {
public:
    static constexpr float SHAKE_INTENSITY = 2.0f;  // noise amplitude gain
    static constexpr float SHAKE_DURATION = 0.5f;   // seconds
    static constexpr const char* FOLLOW_STATE = "FollowCamera";
    static constexpr const char* WIN_STATE = "WinCamera";

    // Starts a shake unless a longer one is running (an equal one restarts).
    void ShakeCamera(float duration = SHAKE_DURATION, float intensity = SHAKE_INTENSITY);
    void StopShake();
    void ShowWinCamera();
    void ResetCamera();
    void SetTargetWinCam(Engine::Transform* target);

    float CurrentShakeDuration() const { return _currentShakeDuration; }
    // The follow camera's noise amplitude gain; 0 without a noise component.
    float ShakeAmplitude() const;

    // The state machine the controller's animator needs: the two camera
    // states, following first.
    static std::shared_ptr<Engine::AnimatorController> MakeAnimatorController();
    // Builds the race's camera rig: the controller with its animator, a
    // follow camera trailing its target from behind and above (with the
    // noise that shakes), a win camera framing its target from the front,
    // and the brain on `camera`'s object choosing between them by the
    // animator's state. Targets are set with SetTargets.
    static CameraController* CreateRig(Engine::GameObject* camera);
    // Both cameras follow and look at the player's racer.
    void SetTargets(Engine::Transform* target);

    void Awake() override;
    void OnDisable() override;

    // Authored values.
    Engine::Ref<Engine::CinemachineVirtualCamera> _followCam;
    Engine::Ref<Engine::CinemachineVirtualCamera> _winCam;
    // Over [0, 1]: how far the amplitude has fallen at that fraction of the shake.
    Engine::AnimationCurve _curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

private:
    Engine::Routine FadeShake(float duration, float intensity);
    void SetAmplitude(float amplitude);

    Engine::Ref<Engine::Animator> _animator;
    float _currentShakeDuration = 0.0f;
};
