#pragma once

#include "engine/core/World.h"

struct PetData;

// The follower models "Prefabs/Pets/Pet_{n}" that ride beside the player: a
// small animal of its own per pet of the list, with its hovering motion.
namespace PetFollowers {

// Registers the reader of the pets' own models, one template per pet of
// "Pets/PetData" (again after Resources::Reset()) and gives each pet's list picture its draw function:
// the pet's model, rendered the first time the picture is drawn.
void Register();

// The pet's model alone, without the follower's motion (the new-pet popup
// turns it itself).
Engine::Prefab ModelPrefab(const PetData& pet);

}  // namespace PetFollowers
