#include "game/pets/PetScreens.h"

#include "engine/resources/Resources.h"
#include "game/pets/PetFollowers.h"
#include "game/screens/UIManager.h"

namespace PetScreens {

void Register() {
    using Engine::Prefab;
    using Engine::Resources;
    Resources::RegisterPrefab(UIManager::NEW_PET_VIEW_PATH, Prefab{"NewPetView", BuildNewPetView, true});
    Resources::RegisterPrefab(UIManager::PET_VIEW_PATH, Prefab{"PetView", BuildPetView, true});
    // The pet the player takes in these popups rides with the racer.
    PetFollowers::Register();
}

}  // namespace PetScreens
