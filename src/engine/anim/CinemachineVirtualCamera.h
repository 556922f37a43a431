#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Transform;

// Where a camera is and where it looks, with its vertical field of view.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // degrees
};

// Shake laid over a virtual camera: smooth, seeded noise on the camera's
// position (in its own axes) and orientation. `amplitudeGain` scales it (0:
// still), `frequencyGain` speeds it up; both may be changed at any time.
struct CameraNoise {
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;
    glm::vec3 positionAmplitude{0.08f, 0.08f, 0.04f};  // units at gain 1 (x right, y up, z forward)
    glm::vec3 rotationAmplitude{0.8f, 0.8f, 0.4f};     // degrees at gain 1 (pitch, yaw, roll)
    float frequency = 3.0f;                            // base frequency in Hz at frequency gain 1
    uint32_t seed = 0;  // 0: from the camera's name, so each camera shakes its own way

    // The offsets at noise time `t` (seconds scaled by the frequency gain).
    void Evaluate(float t, glm::vec3& positionOffset, glm::vec3& rotationOffsetDegrees) const;
};

// A virtual camera: a pose a real camera can take. It follows a target at an
// offset, damped on each axis, and looks at a target. The CinemachineBrain on
// the real camera picks which virtual camera is live and blends between them.
class CinemachineVirtualCamera : public Component {
public:
    // In which axes the follow offset and the damping are expressed.
    enum class BindingMode {
        WorldSpace,               // world axes
        LockToTargetWithWorldUp,  // the target's heading, world up
        LockToTarget,             // the target's full orientation
    };

    Ref<Transform> follow;
    Ref<Transform> lookAt;
    int priority = 10;
    float fieldOfView = 60.0f;  // degrees, vertical
    // Degrees the view spans at least across, whatever the screen's shape:
    // on a narrow screen the vertical field of view widens to keep it. 0: off.
    float minHorizontalFieldOfView = 0.0f;
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    glm::vec3 followOffset{0.0f, 4.0f, -8.0f};  // units, in the binding axes
    // Body damping per axis of the binding: roughly the seconds the camera
    // takes to close 99 % of a gap to its goal. 0 snaps.
    glm::vec3 damping{1.0f, 1.0f, 1.0f};
    glm::vec3 trackedObjectOffset{0.0f};  // units added to the look-at target's position
    float aimDamping = 0.0f;              // seconds, like the body damping; 0 looks straight at it
    std::optional<CameraNoise> noise;

    // The vertical field of view that spans `minHorizontal` degrees across a
    // screen of `aspect` (width / height), and at least `vertical`.
    static float FitFieldOfView(float vertical, float minHorizontal, float aspect);

    // Settable one axis at a time, as the game's tuning code does.
    void SetXDamping(float seconds) { damping.x = seconds; }
    void SetYDamping(float seconds) { damping.y = seconds; }
    void SetZDamping(float seconds) { damping.z = seconds; }
    CameraNoise* GetNoise() { return noise ? &*noise : nullptr; }
    CameraNoise& AddNoise() {
        if (!noise) noise.emplace();
        return *noise;
    }

    // The pose without and with the noise, as of the last update.
    const CameraPose& RawState() const { return _raw; }
    CameraPose State() const;
    bool IsLive() const;

    // The next update snaps to the goal instead of damping towards it (after
    // a teleport of the target, or a level reset).
    void InvalidateState() { _valid = false; }
    bool IsStateValid() const { return _valid; }

    // Moves the camera towards its goal by `dt` seconds. The brain calls it
    // once per frame for every enabled virtual camera.
    void UpdateCameraState(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::quat BindingRotation() const;

    CameraPose _raw;
    bool _valid = false;
    float _noiseTime = 0.0f;
    bool _registered = false;

    friend class CinemachineBrain;
    int64_t _activationOrder = 0;  // later enabled wins a tie of priority
    bool _isLive = false;
};

}  // namespace Engine
