#include "game/control/PlayerInput.h"

#include "engine/core/GameObject.h"

void PlayerInput::ShowTutorialHand(int index) {
    if (!_tutorialHand) return;
    if (index < 0 || index >= static_cast<int>(_listBtnAnimal.size()) || !_listBtnAnimal[static_cast<size_t>(index)])
        return;
    _tutorialHand->transform()->SetPosition(_listBtnAnimal[static_cast<size_t>(index)]->transform()->position());
    _tutorialHand->SetActive(true);
}

void PlayerInput::HideTutorialHand() {
    if (_tutorialHand) _tutorialHand->SetActive(false);
}
