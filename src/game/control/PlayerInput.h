#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"

namespace Engine {
class GameObject;
}

// The player's race controls. This part carries the tutorial hand that the
// assistant points at a form button, and the start screen the pre-race roll
// hands over to.
class PlayerInput : public Singleton<PlayerInput> {
public:
    // ---- Set in the scene
    std::vector<Engine::Ref<Engine::GameObject>> _listBtnAnimal;  // form buttons, slot order
    Engine::Ref<Engine::GameObject> _tutorialHand;
    Engine::Ref<Engine::GameObject> _startGroup;
    Engine::Ref<Engine::GameObject> _btnStart;
    Engine::Ref<Engine::GameObject> _btnChooseMode;
    Engine::Ref<Engine::GameObject> _boostGroup;

    // The pre-race screen has ended: the start screen shows (mode choice when
    // the remote switch allows it, boosts from level 2), and a pet that has
    // just become available is announced.
    void UpdateGamePlayUI();

    // Shows the hand at the world position of form button `index`.
    void ShowTutorialHand(int index);
    void HideTutorialHand();

    bool WantsFrameUpdates() const override { return false; }
};
