/*
 * Turns contacts with the finish trigger into race events. RacerOf finds the racer behind a
 * collider; entering reports it to the director and, for the player alone, goes on to the
 * celebration, while leaving stops a racer not yet marked as finished.
 */
#include "game/race/FinishLine.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/foundation/GameEventHub.h"
#include "game/race/IRaceDirector.h"
#include "game/race/PlayerController.h"

namespace {

// The racer behind a solid shape that touched the line; triggers (a bot's
// sensor) and anything that is not a racer do not count.
PlayerController* RacerOf(Engine::Collider* other) {
    if (!other || other->isTrigger()) return nullptr;
    // The collider's own object is tried first, then the object holding its rigidbody, which
    // covers shapes placed on a racer's child objects.
    if (auto* racer = other->GetComponent<PlayerController>()) return racer;
    Engine::Rigidbody* body = other->attachedRigidbody();
    return body ? body->GetComponent<PlayerController>() : nullptr;
}

}  // namespace

void FinishLine::OnTriggerEnter(Engine::Collider* other) {
    PlayerController* racer = RacerOf(other);
    if (!racer) return;
    // The director is told before WIN is raised, so listeners of WIN run after OnPlayerFinish has
    // returned.
    if (IRaceDirector* race = IRaceDirector::Instance()) race->OnPlayerFinish(racer);
    if (!racer->IsPlayer()) return;
    if (Engine::Animator* mascot = _mascot.Get()) mascot->SetTrigger("Win");
    if (Engine::ParticleSystem* confetti = _confeti.Get()) confetti->Play();
    if (GameEventHub* hub = GameEventHub::Instance()) hub->EmitEvent(Configs::EVEN_TYPE::WIN);
}

void FinishLine::OnTriggerExit(Engine::Collider* other) {
    PlayerController* racer = RacerOf(other);
    if (racer && !racer->IsFinishedRace()) racer->StopRace();
}
