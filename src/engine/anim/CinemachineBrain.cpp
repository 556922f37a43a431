/*
 * Turns the poses of the registered virtual cameras into the one pose of the real camera. While
 * frames are shown, an update first moves the virtual cameras, then picks the live one, then
 * starts a blend or advances the running one, and last writes the mixed pose to the transform and
 * the Camera. Duration and elapsed time together form the blend's clock, and a duration of zero
 * stands for no blend, which is also how a cut is stored. The last pose written is kept because a
 * new blend may have to start from it.
 */
#include "engine/anim/CinemachineBrain.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/internal/VirtualCameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
    CameraPose out;
    out.position = a.position + (b.position - a.position) * t;
    out.rotation = glm::slerp(a.rotation, b.rotation, t);
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    return out;
}
}  // namespace

void CinemachineBrain::SetStateDriven(Animator* animator, std::vector<StateCamera> table) {
    _stateAnimator = animator;
    _stateTable = std::move(table);
}

void CinemachineBrain::ClearStateDriven() {
    _stateAnimator = nullptr;
    _stateTable.clear();
}

float CinemachineBrain::BlendProgress() const {
    if (_blendDuration <= 0.0f) return 1.0f;
    return std::min(1.0f, _blendElapsed / _blendDuration);
}

float CinemachineBrain::Ease(BlendStyle style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseInOut:
            // Smoothstep, flat at both ends, so the blend starts and stops gently: t = 0.25 gives
            // 0.0625 * 2.5 = 0.156.
            return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

CinemachineVirtualCamera* CinemachineBrain::ChooseLive() const {
    if (Animator* animator = _stateAnimator.Get()) {
        // The first entry for the state decides. If its camera is gone or disabled the search ends
        // and priority chooses, even if a later entry names the same state.
        for (const auto& entry : _stateTable)
            if (entry.state == animator->currentStateName()) {
                CinemachineVirtualCamera* camera = entry.camera.Get();
                if (camera && camera->isActiveAndEnabled()) return camera;
                break;
            }
    }
    CinemachineVirtualCamera* best = nullptr;
    for (CinemachineVirtualCamera* camera : World::Current().GetSystem<VirtualCameraRegistry>().cameras())
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->_activationOrder > best->_activationOrder))
            best = camera;
    return best;
}

CinemachineBrain::Blend CinemachineBrain::BlendFor(const CinemachineVirtualCamera* from,
                                                   const CinemachineVirtualCamera* to) const {
    // The first match wins, so an entry with empty names must come after the narrower ones it also
    // covers. A missing camera matches only an empty name.
    for (const auto& custom : customBlends) {
        const bool fromMatches = custom.from.empty() || (from && from->name() == custom.from);
        const bool toMatches = custom.to.empty() || (to && to->name() == custom.to);
        if (fromMatches && toMatches) return custom.blend;
    }
    return defaultBlend;
}

void CinemachineBrain::LateUpdate() {
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // No frames shown, no picture to place: the choice of the live camera and
    // the blend's clock go on, the poses wait.
    if (Screen::IsShown())
        ManualUpdate(dt);
    else
        ChooseAndBlend(dt);
}

CinemachineVirtualCamera* CinemachineBrain::ChooseAndBlend(float dt) {
    CinemachineVirtualCamera* live = ChooseLive();
    CinemachineVirtualCamera* previous = _active.Get();
    if (live != previous) {
        const Blend blend = BlendFor(previous, live);
        // The very first camera has no earlier picture to blend from, so it is taken at once, as
        // with a cut.
        if (!_hasOutput || !live || blend.style == BlendStyle::Cut || blend.time <= 0.0f) {
            _blendDuration = 0.0f;
            _blendFrom = nullptr;
        } else {
            // This must be asked before the clock is overwritten below, while it still describes
            // the old blend.
            if (IsBlending() || !previous) {
                _blendFrom = nullptr;
                _blendFromPose = _output;  // freeze where the interrupted blend (or the last camera) was
            } else {
                _blendFrom = previous;
            }
            _blendStyle = blend.style;
            _blendDuration = blend.time;
            _blendElapsed = 0.0f;
        }
        if (previous) previous->_isLive = false;
        if (live) live->_isLive = true;
        _active = live;
    } else if (IsBlending()) {
        // The frame that starts a blend does not advance it, so its first picture is the start
        // pose: with a time of 1 and dt of 0.1 the progress runs 0, 0.1, 0.2.
        _blendElapsed += std::max(0.0f, dt);
    }
    if (!IsBlending()) _blendFrom = nullptr;
    if (live) _hasOutput = true;
    return live;
}

void CinemachineBrain::ManualUpdate(float dt) {
    // Copy: a camera's update must not see the list change under it.
    const std::vector<CinemachineVirtualCamera*> cameras =
        World::Current().GetSystem<VirtualCameraRegistry>().cameras();
    // The cameras move before the choice, and not just the live one, so both ends of a blend are
    // up to date.
    for (CinemachineVirtualCamera* camera : cameras) camera->UpdateCameraState(dt);

    CinemachineVirtualCamera* live = ChooseAndBlend(dt);
    if (!live) return;

    CameraPose pose = live->State();
    if (IsBlending()) {
        const CameraPose from = _blendFrom ? _blendFrom->State() : _blendFromPose;
        pose = Lerp(from, pose, Ease(_blendStyle, BlendProgress()));
    }
    _output = pose;
    transform()->SetPosition(pose.position);
    transform()->SetRotation(pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace Engine
