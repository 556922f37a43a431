/*
 * Breaks an obstacle in one call: blocking ends, the pieces are thrown and set to shrink, smoke
 * plays, and a coroutine later destroys the whole object.
 */
#include "game/race/ObstacleDebris.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

void ObstacleDebris::Awake() { _collider = GetComponent<Engine::BoxCollider>(); }

void ObstacleDebris::TriggerObstacle() {
    _isBroken = true;
    if (Engine::BoxCollider* box = _collider.Get()) box->SetEnabled(false);
    const glm::vec3 centre = transform()->position() + glm::vec3(0.0f, 0.0f, EXPLOSION_OFFSET_Z);
    for (auto& piece : _debris) {
        Engine::Rigidbody* body = piece.Get();
        if (!body) continue;
        if (auto* shape = body->GetComponent<Engine::Collider>()) shape->SetEnabled(true);
        // A kinematic body does not react to forces, so this must come before the explosion.
        body->SetKinematic(false);
        body->AddExplosionForce(EXPLOSION_FORCE, centre, EXPLOSION_RADIUS, 0.0f);
        // Delay and shrink add up to 1 + 1 = 2 seconds, the same as REMOVE_DELAY.
        Engine::Tween::DOScale(body->transform(), 0.0f, SHRINK_DURATION)
            .SetEase(Engine::Ease::InBack)
            .SetDelay(SHRINK_DELAY);
    }
    if (Engine::ParticleSystem* smoke = _smoke.Get()) smoke->Play();
    StartCoroutine(RemoveObstacle());
}

Engine::Routine ObstacleDebris::RemoveObstacle() {
    co_await Engine::WaitForSeconds(REMOVE_DELAY);
    KillDebrisTweens();
    if (Engine::ParticleSystem* smoke = _smoke.Get()) smoke->Stop();
    Engine::Destroy(gameObject());
}

// Covers removal by other routes, such as a scene ending before the delay is over, so that no
// tween is left on a destroyed piece.
void ObstacleDebris::OnDestroy() { KillDebrisTweens(); }

void ObstacleDebris::KillDebrisTweens() {
    for (auto& piece : _debris)
        if (Engine::Rigidbody* body = piece.Get()) Engine::Tween::Kill(body->transform());
}
