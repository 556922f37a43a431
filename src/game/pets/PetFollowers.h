#pragma once

// The follower models "Prefabs/Pets/Pet_{n}" that ride beside the player: a
// small two-coloured creature per pet of the list, with its hovering motion.
namespace PetFollowers {

// Registers one template per pet of "Pets/PetData" (again after Resources::Reset()).
void Register();

}  // namespace PetFollowers
