#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"

namespace Engine {
class GameObject;
}

// The player's race controls. This part carries the tutorial hand that the
// assistant points at a form button.
class PlayerInput : public Singleton<PlayerInput> {
public:
    // ---- Set in the scene
    std::vector<Engine::Ref<Engine::GameObject>> _listBtnAnimal;  // form buttons, slot order
    Engine::Ref<Engine::GameObject> _tutorialHand;

    // Shows the hand at the world position of form button `index`.
    void ShowTutorialHand(int index);
    void HideTutorialHand();

    bool WantsFrameUpdates() const override { return false; }
};
