#pragma once

#include <string>
#include <vector>

#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Animator;

// Sits on the real camera. Every LateUpdate it updates the virtual cameras,
// picks the live one and puts its own transform at the live pose, blending
// smoothly from the previous camera when the choice changes. The Camera on
// the same object draws from that transform and takes the blended field of view.
//
// The live camera is the one an animator's current state names through the
// state table (when one is set and the state is listed), otherwise the
// enabled virtual camera with the highest priority (the later enabled on a tie).
class CinemachineBrain : public Component {
public:
    enum class BlendStyle { Cut, Linear, EaseInOut, EaseIn, EaseOut };
    struct Blend {
        BlendStyle style = BlendStyle::EaseInOut;
        float time = 1.0f;  // seconds
    };
    // A blend for one pair of cameras, by object name; an empty name matches any.
    struct CustomBlend {
        std::string from;
        std::string to;
        Blend blend;
    };
    struct StateCamera {
        std::string state;
        Ref<CinemachineVirtualCamera> camera;
    };

    Blend defaultBlend;
    std::vector<CustomBlend> customBlends;
    bool ignoreTimeScale = false;  // blend and damp on real time (popups pause game time)

    // Chooses the live camera from `animator`'s current state through
    // `table`; states missing from the table fall back to priority.
    void SetStateDriven(Animator* animator, std::vector<StateCamera> table);
    void ClearStateDriven();

    CinemachineVirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blendDuration > 0.0f && _blendElapsed + 1e-5f < _blendDuration; }
    // 0 at the start of the running blend, 1 when done (or none).
    float BlendProgress() const;
    const CameraPose& OutputPose() const { return _output; }

    // The update LateUpdate runs while the frames are shown (Screen::IsShown);
    // public so a headless tool can drive it. Without frames LateUpdate only
    // chooses the live camera and runs the blend's clock.
    void ManualUpdate(float dt);

protected:
    void LateUpdate() override;

private:
    CinemachineVirtualCamera* ChooseLive() const;
    // Picks the live camera and starts or advances the blend to it.
    CinemachineVirtualCamera* ChooseAndBlend(float dt);
    Blend BlendFor(const CinemachineVirtualCamera* from, const CinemachineVirtualCamera* to) const;
    static float Ease(BlendStyle style, float t);

    Ref<Animator> _stateAnimator;
    std::vector<StateCamera> _stateTable;

    Ref<CinemachineVirtualCamera> _active;
    // The blend's start: a camera still updating, or a frozen pose when a new
    // blend interrupted a running one.
    Ref<CinemachineVirtualCamera> _blendFrom;
    CameraPose _blendFromPose;
    BlendStyle _blendStyle = BlendStyle::Cut;
    float _blendDuration = 0.0f;
    float _blendElapsed = 0.0f;
    CameraPose _output;
    bool _hasOutput = false;  // a camera has been live, so a change blends
};

}  // namespace Engine
