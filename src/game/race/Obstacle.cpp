/*
 * Plays the blocking sound when the player's racer, not a bot's, hits this object in a form that
 * cannot trigger obstacles.
 */
#include "game/race/Obstacle.h"

#include "engine/physics/Physics.h"
#include "game/foundation/SFXManager.h"
#include "game/race/PlayerController.h"

void Obstacle::OnCollisionEnter(const Engine::Collision& collision) {
    if (!_isEnableSFX || !collision.gameObject) return;
    PlayerController* racer = collision.gameObject->GetComponent<PlayerController>();
    if (!racer || !racer->IsPlayer()) return;
    IAnimal* form = racer->CurrentModel();
    // A racer without a form falls through and still sounds.
    if (form && form->ModelStats() && form->ModelStats()->TriggerObstacle()) return;
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::OBSTACLE_BLOCK, 1.0f);
}
