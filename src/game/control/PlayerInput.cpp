#include "game/control/PlayerInput.h"

#include "engine/core/GameObject.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "sdk/QM_Data.h"

void PlayerInput::UpdateGamePlayUI() {
    if (_startGroup) _startGroup->SetActive(true);
    if (_btnStart) _btnStart->SetActive(true);
    if (_btnChooseMode) _btnChooseMode->SetActive(QuillmoorSDK::QM_Data::GetBoolData("enable_choose_mode"));
    if (_boostGroup) _boostGroup->SetActive(UserData::CurrentLevel() > 1);
    if (auto* race = RaceManager::Instance()) race->CheckNewPet(1);
}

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
