/*
 * Computes the pose of a virtual camera and the shake laid over it. An update finds the goal from
 * the follow target, closes part of the gap to it, aims from the place reached, fits the field of
 * view to the screen and advances the noise clock. The result is stored without the shake, which
 * is added only when the pose is read, so noise never feeds back into the damping. Enabling the
 * camera or invalidating its state makes the next update jump to the goal.
 */
#include "engine/anim/CinemachineVirtualCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/internal/VirtualCameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"

namespace Engine {

namespace {
// ln(0.01): after `damping` seconds 1 % of the gap is left.
constexpr float kLogResidual = -4.605170186f;

// The share of a gap to close in this step. Being exponential, it does not depend on the frame
// rate: with damping 1, a step of 0.5 closes 90 %, and two such steps leave 0.1 * 0.1 = 1 %, just
// as one step of 1 does.
float DampFactor(float damping, float dt) {
    if (damping <= 0.0f) return 1.0f;
    if (dt <= 0.0f) return 0.0f;
    return 1.0f - std::exp(kLogResidual * dt / damping);
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // Zero means "no seed yet" to the noise, so a name must not hash to it.
    return h == 0 ? 1u : h;
}

// One smooth channel in [-1, 1]: three sines at unrelated frequency ratios
// with seeded phases, so the sum never visibly repeats.
float Channel(uint32_t seed, int channel, float t) {
    static constexpr float kRatios[3] = {1.0f, 2.173f, 3.719f};
    // The weights add up to 1, which keeps the sum within [-1, 1].
    static constexpr float kWeights[3] = {0.6f, 0.3f, 0.1f};
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Channels 0 to 5 with three sines each give the indices 0 to 17, so no two sines of a
        // camera share a hash input.
        const uint32_t h = Hash(seed + static_cast<uint32_t>(channel * 3 + i) * 0x9E3779B9u);
        const float phase = static_cast<float>(h & 0xFFFFFFu) / 16777216.0f * glm::two_pi<float>();
        const float jitter = 0.85f + 0.3f * static_cast<float>((h >> 24) & 0xFFu) / 255.0f;
        sum += kWeights[i] * std::sin(glm::two_pi<float>() * kRatios[i] * jitter * t + phase);
    }
    return sum;
}
}  // namespace

void CameraNoise::Evaluate(float t, glm::vec3& positionOffset, glm::vec3& rotationOffsetDegrees) const {
    const uint32_t s = seed == 0 ? 1u : seed;
    const float ft = t * frequency;
    for (int axis = 0; axis < 3; ++axis) {
        positionOffset[axis] = positionAmplitude[axis] * amplitudeGain * Channel(s, axis, ft);
        rotationOffsetDegrees[axis] = rotationAmplitude[axis] * amplitudeGain * Channel(s, axis + 3, ft);
    }
}

void CinemachineVirtualCamera::OnEnable() {
    _activationOrder = World::Current().GetSystem<VirtualCameraRegistry>().Add(this);
    _registered = true;
    // The pose may be stale after a time disabled, so the first update snaps.
    _valid = false;
}

void CinemachineVirtualCamera::OnDisable() {
    if (!_registered) return;
    World::Current().GetSystem<VirtualCameraRegistry>().Remove(this);
    _registered = false;
}

// For 60 degrees across at aspect 0.5, tan(30°) / 0.5 = 1.155 and the result is about 98 degrees.
// At aspect 2 just 32 would be needed, so a vertical of 60 stays. The cap at 170 keeps the tangent
// finite.
float CinemachineVirtualCamera::FitFieldOfView(float vertical, float minHorizontal, float aspect) {
    if (minHorizontal <= 0.0f || aspect <= 0.0f) return vertical;
    const float halfAcross = glm::radians(std::min(minHorizontal, 170.0f)) * 0.5f;
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfAcross) / aspect));
    return std::min(std::max(needed, vertical), 170.0f);
}

glm::quat CinemachineVirtualCamera::BindingRotation() const {
    Transform* target = follow.Get();
    if (!target || bindingMode == BindingMode::WorldSpace) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat r = target->rotation();
    if (bindingMode == BindingMode::LockToTarget) return r;
    // Heading only: the target's forward flattened onto the ground.
    glm::vec3 f = r * glm::vec3(0.0f, 0.0f, 1.0f);
    f.y = 0.0f;
    // A target facing straight up or down has no heading, and normalizing would divide by zero.
    if (glm::dot(f, f) < 1e-8f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    f = glm::normalize(f);
    return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

namespace {
// The rotation whose forward (+Z) points along `direction`, up as near +Y as it can.
glm::quat LookRotation(const glm::vec3& direction) {
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Looking along the Y axis, the cross product with +Y would vanish. The replacement is chosen
    // by sign so that right comes out as +X both ways.
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = {0.0f, 0.0f, f.y > 0 ? -1.0f : 1.0f};
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}
}  // namespace

void CinemachineVirtualCamera::UpdateCameraState(float dt) {
    Transform* self = transform();
    Transform* target = follow.Get();
    const glm::vec3 goal = target ? target->position() + BindingRotation() * followOffset : self->position();
    if (!_valid) {
        _raw.position = goal;
    } else {
        const glm::quat axes = BindingRotation();
        // The gap is turned into the binding axes so that each damping value acts along its own
        // axis, then turned back.
        glm::vec3 local = glm::inverse(axes) * (goal - _raw.position);
        for (int i = 0; i < 3; ++i) local[i] *= DampFactor(damping[i], dt);
        _raw.position += axes * local;
    }

    glm::quat aim = self->rotation();
    if (Transform* look = lookAt.Get()) {
        const glm::vec3 direction = look->position() + trackedObjectOffset - _raw.position;
        // With the target at the camera's own place there is no direction, so the last rotation is
        // kept.
        aim = glm::dot(direction, direction) > 1e-10f ? LookRotation(direction) : _raw.rotation;
    }
    _raw.rotation = _valid ? glm::slerp(_raw.rotation, aim, DampFactor(aimDamping, dt)) : aim;
    const glm::vec2 screen = Screen::size();
    _raw.fieldOfView =
        FitFieldOfView(fieldOfView, minHorizontalFieldOfView, screen.x / std::max(screen.y, 1.0f));
    _valid = true;
    // Without a target the transform is the input of the pose, so it is left alone.
    if (target || lookAt) {
        self->SetPosition(_raw.position);
        self->SetRotation(_raw.rotation);
    }
    if (noise) {
        if (noise->seed == 0) noise->seed = NameSeed(name());
        // The gain is summed into the clock rather than multiplied in later, so changing it alters
        // the speed without making the shake jump.
        _noiseTime += std::max(0.0f, dt) * noise->frequencyGain;
    }
}

CameraPose CinemachineVirtualCamera::State() const {
    CameraPose pose = _raw;
    if (!noise || noise->amplitudeGain == 0.0f) return pose;
    glm::vec3 offset, angles;
    noise->Evaluate(_noiseTime, offset, angles);
    pose.position += pose.rotation * offset;
    // Multiplying on the right turns the camera about its own axes. Repeated reads between updates
    // agree, as reading does not advance the noise clock.
    pose.rotation = pose.rotation * EulerToQuat(angles);
    return pose;
}

bool CinemachineVirtualCamera::IsLive() const { return _isLive; }

}  // namespace Engine
