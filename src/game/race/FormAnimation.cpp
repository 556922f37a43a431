/*
 * Poses a form's parts with sine waves instead of recorded clips. Each LateUpdate reads the
 * animator's state name, advances one shared phase at the style's pace and turns each part away
 * from its rest rotation, then sets the body's bob and breath. Poses are always worked out from
 * rest, so no error builds up between frames.
 */
#include "game/race/FormAnimation.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

constexpr float TAU = 6.2831853f;

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

}  // namespace

float FormAnimation::Pace(const std::string& style) {
    if (style == "gallop") return 3.0f;
    if (style == "hop" || style == "twirl") return 2.2f;
    if (style == "stomp") return 1.6f;
    if (style == "fly" || style == "flap") return 2.5f;
    if (style == "swim") return 1.8f;
    return 2.5f;
}

void FormAnimation::LateUpdate() {
    const Engine::Animator* animator = _animator.Get();
    if (!animator || !animator->ShouldPose()) return;
    const std::string& state = animator->currentStateName();
    // These names must match the ones the form's controller takes from Utils::GetAnimKey; a state
    // that matches none gets the slow pace and small swings.
    const bool running = state == "Run" || state == "Climb" || state == "Slide";
    const bool flying = state == "Fly" || (_style == "fly" && state != "Idle");
    const bool swimming = state == "Swim";
    const bool cheering = state == "Celeb";
    // Standing and cheering run at 0.4 of the pace: a gallop drops from 3 to 1.2 cycles per
    // second.
    const float pace = Pace(_style) * (running || flying || swimming ? 1.0f : 0.4f);
    // Wrapping after a whole number of cycles leaves no jump in the wave and keeps the float
    // precise.
    _phase = std::fmod(_phase + Engine::Time::deltaTime() * pace, 1000.0f);
    const float wave = std::sin(_phase * TAU);

    for (Part& part : _parts) {
        Engine::Transform* t = part.transform.Get();
        if (!t) continue;
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        if (part.motion == "legA" || part.motion == "legB") {
            const float sign = part.motion == "legA" ? 1.0f : -1.0f;
            turn = AboutX((running ? 35.0f : swimming ? 15.0f : 0.0f) * sign * wave);
        } else if (part.motion == "wing") {
            // Wings on opposite sides turn in opposite directions, so both tips rise together.
            const float side = part.restPosition.x < 0.0f ? 1.0f : -1.0f;
            turn = AboutZ((flying ? 35.0f : 5.0f) * side * wave);
        } else if (part.motion == "tail") {
            turn = AboutY((swimming ? 30.0f : 12.0f) * wave);
        } else if (part.motion == "head") {
            turn = AboutX((running ? 6.0f : 3.0f) * std::sin(_phase * TAU * 2.0f));
        }
        // Multiplying on the left swings the part about its parent's axes, whatever its own rest
        // tilt.
        t->SetLocalRotation(turn * part.restRotation);
    }
    if (Engine::Transform* body = _body.Get()) {
        const float hop = cheering                     ? 0.15f * std::abs(wave)
                          : running && _style == "hop" ? 0.08f * std::abs(wave)
                                                       : 0.0f;
        const float breath = state == "Idle" ? 0.015f * wave : 0.0f;
        body->SetLocalPosition({0.0f, hop, 0.0f});
        body->SetLocalScale({1.0f, 1.0f + breath, 1.0f});
    }
}
