#pragma once

namespace Engine {
class GameObject;
}

// The pet popups: the pet list with its rows and the new-pet announcement,
// laid out like the screen host's own templates (screens/PopupTemplates).
namespace PetScreens {

// Registers both popup templates under the screen host's paths, and the
// pets' follower models that the popups hand to the race (again after
// Resources::Reset()). The scenes that hold a screen host call it.
void Register();

// Per-popup layouts (one file each).
void BuildPetView(Engine::GameObject& root);
void BuildNewPetView(Engine::GameObject& root);

}  // namespace PetScreens
