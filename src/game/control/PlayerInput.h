#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/foundation/Singleton.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class InputField;
class Slider;
}  // namespace Engine
class PlayerController;
class BtnSelectAnimal;
class BtnBoost;
class IRaceScreens;

// The race scene's controls: three form buttons, start, the in-race boost
// with its time slider, restart and the menu buttons (pets, mode choice, zoo,
// settings). It also runs the tutorial hands (the assistant's hint over a
// form button, the zoo button's) and counts the player's form switches.
class PlayerInput : public Singleton<PlayerInput> {
public:
    // ---- Set in the scene
    Engine::Ref<PlayerController> _controller;
    Engine::Ref<IRaceScreens> _raceScreens;                    // the screen host
    std::vector<Engine::Ref<BtnSelectAnimal>> _listBtnAnimal;  // slot order
    std::vector<Engine::Ref<BtnBoost>> _listBoost;             // slot order
    Engine::Ref<Engine::GameObject> _startGroup;
    Engine::Ref<Engine::GameObject> _btnStart;
    Engine::Ref<Engine::GameObject> _boostGroup;
    Engine::Ref<Engine::GameObject> _btnReplay;
    Engine::Ref<Engine::InputField> _testInput;
    Engine::Ref<Engine::CanvasGroup> _inGameCV;
    Engine::Ref<Engine::GameObject> _btnZoo;  // first child: the attention marker
    Engine::Ref<Engine::GameObject> _tutorialHand;
    Engine::Ref<Engine::GameObject> _tutorialZoo;
    Engine::Ref<Engine::Transform> _handZooTut;
    Engine::Ref<Engine::Slider> _boostSlider;
    Engine::Ref<Engine::Button> _btnBoost;  // first child: the ad icon
    Engine::Ref<Engine::Animator> _boostNotifyEffect;
    Engine::Ref<Engine::GameObject> _tutBoost;
    Engine::Ref<Engine::GameObject> _btnChooseMode;

    int SwitchCount() const { return _switchCount; }
    // Whether the form buttons take presses (false for 0.4 s after a switch).
    bool IsEnableTouch() const { return _isEnableTouch; }

    void SetupStartGame();
    void SetListAnimal();
    void ShowTutorialZoo();
    void HideTutorialZoo();
    // The pre-race screen has ended: the start controls show.
    void UpdateGamePlayUI();
    void ShowTutorialHand(int index);
    void HideTutorialHand();
    void EnableIngameCV(bool isEnable);
    void EnableBtnBoost(bool isEnable);

    // Button handlers.
    void OnClickStart();
    void OnClickChange(int index);
    void OnClickBoost();
    void OnClickRestart();
    void OnTestLevel();
    void OnClickPet();
    void OnClickChooseMode();
    void OnClickZoo();
    void OnClickSetting();
    void OnPlayerWin();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckBtnZoo();
    void PlayZooAnimation();
    void StopZooAnimation();
    void TriggerBoost();
    void PressFeedback();
    Engine::GameObject* AdIcon() const;
    Engine::Routine UnlockTouch();

    int _switchCount = 0;
    bool _isEnableTouch = true;
};
