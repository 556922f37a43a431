/*
 * Drives the race screen's buttons: it passes presses on to the race manager, the player's racer,
 * the ad SDK and the screen host, and shows or hides groups to match. SetupStartGame clears the
 * screen for a level, SetListAnimal fills the form and boost buttons, and UpdateGamePlayUI reveals
 * the start controls. OnClickStart then begins the race and opens the in-race group, which a win
 * closes again. Steps that differ the first time, such as the free boost and the zoo unlock, are
 * tracked by unique keys in UserData.
 */
#include "game/control/PlayerInput.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/control/BtnBoost.h"
#include "game/control/BtnSelectAnimal.h"
#include "game/control/IRaceScreens.h"
#include "game/control/PlayerHelper.h"
#include "game/control/RaceManager.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/IGameShell.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/PlayerController.h"
#include "game/race/SkinDataSO.h"
#include "sdk/AdMobBanner.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;
using Configs::SOUND_INDEX;
using QuillmoorSDK::QM_Data;
using QuillmoorSDK::SDKManager;

namespace {
void Play(SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound, 1.0f);
}
// Accepts an unset reference, so callers need no null check of their own.
void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
void SetInGame(bool inGame) {
    if (auto* banner = QuillmoorSDK::AdMobBanner::Instance()) banner->IsInGame = inGame;
}
}  // namespace

void PlayerInput::Awake() {
    Singleton<PlayerInput>::Awake();
    if (GameEventHub* hub = GameEventHub::Instance()) hub->OnPlayerWin.Add(this, [this] { OnPlayerWin(); });
}

// Accepts form changes again even if the object was disabled during the short lock that
// OnClickChange sets.
void PlayerInput::OnEnable() { _isEnableTouch = true; }

void PlayerInput::OnDisable() {
    if (GameEventHub::IsValid)
        if (GameEventHub* hub = GameEventHub::Instance()) hub->OnPlayerWin.Remove(this);
}

// ---------------------------------------------------------------- level load

void PlayerInput::SetupStartGame() {
    // The group itself is on, but its start, mode and boost parts stay off until UpdateGamePlayUI
    // turns them on.
    SetActive(_startGroup, true);
    SetActive(_btnStart, false);
    SetActive(_btnChooseMode, false);
    SetActive(_boostGroup, false);
    EnableIngameCV(false);
    HideTutorialHand();
    StopZooAnimation();
    if (_handZooTut) Tween::Kill(_handZooTut.Get());
    SetActive(_tutorialZoo, false);
    if (_btnZoo && _btnZoo->transform()->childCount() > 0)
        _btnZoo->transform()->GetChild(0)->gameObject()->SetActive(false);
    // Comes after the button's first child has been hidden, because this check may show it again
    // through PlayZooAnimation.
    CheckBtnZoo();
    _switchCount = 0;
}

void PlayerInput::StopZooAnimation() {
    if (!_btnZoo) return;
    Tween::Kill(_btnZoo.Get());
    _btnZoo->transform()->SetLocalScale(glm::vec3(1.0f));
}

// Decides whether the zoo button shows and whether it pulses. Below level 3 it stays hidden; the
// first check at level 3 or later stores the unlock key and pulses. After that the button pulses
// when the coins reach the threshold. The key is tested before the level, so an unlocked button
// stays visible even if the level is later set lower.
void PlayerInput::CheckBtnZoo() {
    StopZooAnimation();
    if (!_btnZoo) return;
    // Without a zoo scene in this build there is nowhere for the button to go.
    if (!World::Current().HasScene(static_cast<int>(Configs::SCENE_INDEX::ZOO))) {
        _btnZoo->SetActive(false);
        return;
    }
    if (UserData::CheckUniqueKey(Configs::ENABLED_ZOO)) {
        _btnZoo->SetActive(true);
        if (UserData::Coin() >= Configs::ZOO_ENABLE_THRESHOLD) PlayZooAnimation();
    } else if (UserData::CurrentLevel() < 3) {
        _btnZoo->SetActive(false);
    } else {
        _btnZoo->SetActive(true);
        UserData::SetUniqueKey(Configs::ENABLED_ZOO);
        PlayZooAnimation();
    }
}

void PlayerInput::PlayZooAnimation() {
    if (!_btnZoo) return;
    if (_btnZoo->transform()->childCount() > 0)
        _btnZoo->transform()->GetChild(0)->gameObject()->SetActive(true);
    StopZooAnimation();
    // Swings between normal size and 1.2 without end, 0.4 seconds each way.
    Tween::DOScale(_btnZoo->transform(), 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo);
}

void PlayerInput::ShowTutorialZoo() {
    SetActive(_tutorialZoo, true);
    if (_handZooTut && _btnZoo) {
        const glm::vec3 button = _btnZoo->transform()->position();
        // The hand starts just off the button and moves back and forth along the diagonal, between
        // offsets of 0.35 and 0.7.
        _handZooTut->SetPosition(button + glm::vec3(0.35f, -0.35f, 0.0f));
        Tween::DOMove(_handZooTut.Get(), button + glm::vec3(0.7f, -0.7f, 0.0f), 0.6f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    PlayZooAnimation();
    // Records that the tutorial has been shown; this method does not test the key itself, so that
    // is left to the caller.
    UserData::SetUniqueKey(Configs::IS_SHOW_TUT_ZOO_1);
}

void PlayerInput::HideTutorialZoo() {
    if (_handZooTut) Tween::Kill(_handZooTut.Get());
    SetActive(_tutorialZoo, false);
    if (RaceManager* race = RaceManager::Instance()) race->OnSkipTutZoo();
    SDKManager::AddTrackingEvent("Hide_tutorial_zoo");
}

void PlayerInput::SetListAnimal() {
    RaceManager* race = RaceManager::Instance();
    // Without a race manager the list is empty, and the loop then switches off the buttons of all
    // three slots.
    const auto& skins = race ? race->SkinData() : std::vector<std::shared_ptr<SkinDataSO>>{};
    for (size_t slot = 0; slot < 3; ++slot) {
        BtnSelectAnimal* form = slot < _listBtnAnimal.size() ? _listBtnAnimal[slot].Get() : nullptr;
        BtnBoost* boost = slot < _listBoost.size() ? _listBoost[slot].Get() : nullptr;
        const bool offered = slot < skins.size() && skins[slot];
        if (form) form->gameObject()->SetActive(offered);
        if (boost) boost->gameObject()->SetActive(offered);
        if (!offered) continue;
        // The picture follows the form's current level, and the form button and its boost button
        // share it.
        SpritePtr preview = skins[slot]->GetPreview(Utils::GetAnimalLevel(skins[slot]->AnimalType()));
        if (form) form->SetInfo(preview);
        if (boost) boost->SetInfo(preview);
    }
}

void PlayerInput::UpdateGamePlayUI() {
    SetActive(_startGroup, true);
    SetActive(_btnStart, true);
    SetActive(_btnChooseMode, QM_Data::GetBoolData("enable_choose_mode"));
    // Pre-race boosts are offered from level 2 on.
    SetActive(_boostGroup, UserData::CurrentLevel() > 1);
    EnableIngameCV(false);
    if (RaceManager* race = RaceManager::Instance()) race->CheckNewPet(1);
}

// ---------------------------------------------------------------- in race

void PlayerInput::OnClickStart() {
    Play(SOUND_INDEX::START);
    Play(SOUND_INDEX::BUTTON);
    Utils::Vibrate();
    if (RaceManager* race = RaceManager::Instance()) race->StartRace();
    EnableIngameCV(true);
    SetActive(_btnChooseMode, false);
    SetInGame(true);
}

// Opens or closes the in-race controls as one unit. Alpha alone would not do, since a transparent
// group could still catch presses; interactable and blocksRaycasts therefore change with it. The
// boost slider is hidden in both cases, because TriggerBoost shows it when a boost begins.
void PlayerInput::EnableIngameCV(bool isEnable) {
    if (_inGameCV) {
        _inGameCV->SetAlpha(isEnable ? 1.0f : 0.0f);
        _inGameCV->interactable = isEnable;
        _inGameCV->blocksRaycasts = isEnable;
    }
    SetActive(_btnReplay, isEnable);
    if (_boostSlider) _boostSlider->gameObject()->SetActive(false);
    EnableBtnBoost(isEnable);
}

// The ad icon is taken to be the boost button's first child, so the order of children in the scene
// matters. Gives null when there is no button or no child.
GameObject* PlayerInput::AdIcon() const {
    if (!_btnBoost || _btnBoost->transform()->childCount() == 0) return nullptr;
    return _btnBoost->transform()->GetChild(0)->gameObject();
}

// Sets up the in-race boost button, which needs level 4 and the "enable_boost" flag. While enabled
// it shows one of two hints: the tutorial before the first boost, the ad icon afterwards. Passing
// false hides both and blocks presses.
void PlayerInput::EnableBtnBoost(bool isEnable) {
    if (!_btnBoost) return;
    if (UserData::CurrentLevel() < 4 || !QM_Data::GetBoolData("enable_boost")) {
        _btnBoost->gameObject()->SetActive(false);
        return;
    }
    _btnBoost->gameObject()->SetActive(true);
    _btnBoost->interactable = isEnable;
    const bool used = UserData::CheckUniqueKey(Configs::IS_USED_BOOST);
    if (GameObject* icon = AdIcon()) icon->SetActive(isEnable && used);
    SetActive(_tutBoost, isEnable && !used);
}

// Handles three cases. The first boost is free. Later, a visible ad icon means the boost must
// first be earned with an ad, and a hidden one means it is ready to use. The icon's active state
// is thus the record of whether an ad is still owed.
void PlayerInput::OnClickBoost() {
    if (!UserData::CheckUniqueKey(Configs::IS_USED_BOOST)) {
        SDKManager::AddUniqueEvent("First_boost");
        TriggerBoost();
        // Set while the slider is still running down, so the EnableBtnBoost call at its end finds
        // the key and shows the ad icon.
        UserData::SetUniqueKey(Configs::IS_USED_BOOST);
        return;
    }
    GameObject* icon = AdIcon();
    if (icon && icon->activeSelf()) {
        auto* mediation = QuillmoorSDK::MediationManager::Instance();
        if (!mediation) return;
        Ref<PlayerInput> self(this);
        mediation->ShowRewarded([self](bool success) {
            if (!self || !success) return;
            // The reward does not start the boost; it clears the icon so that the next press does,
            // letting the player choose the moment.
            if (GameObject* adIcon = self->AdIcon()) adIcon->SetActive(false);
            if (self->_boostNotifyEffect) self->_boostNotifyEffect->SetTrigger("Play");
        });
        return;
    }
    SDKManager::AddTrackingEvent("Return_boost");
    TriggerBoost();
}

void PlayerInput::TriggerBoost() {
    Play(SOUND_INDEX::BUTTON);
    Utils::Vibrate();
    if (RaceManager* race = RaceManager::Instance()) race->OnPlayerBoost();
    // Blocks a second boost while this one runs; the slider's completion enables the button again.
    EnableBtnBoost(false);
    if (!_boostSlider) return;
    _boostSlider->gameObject()->SetActive(true);
    _boostSlider->SetValue(1.0f);
    Ref<PlayerInput> self(this);
    // Linear easing keeps the slider in proportion to the time left: halfway through
    // BOOST_DURATION it stands at 0.5.
    Tween::DOValue(_boostSlider.Get(), 0.0f, Configs::BOOST_DURATION)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (!self) return;
            self->EnableBtnBoost(true);
            if (self->_boostSlider) self->_boostSlider->gameObject()->SetActive(false);
        });
}

// Switches the racer to another form. Presses during the lock, without a racer, or on the current
// form are ignored, so they neither count as a switch nor restart the lock.
void PlayerInput::OnClickChange(int index) {
    if (!_isEnableTouch || !_controller || index == _controller->CurrentModelIndex()) return;
    Play(SOUND_INDEX::CLICK_ANIMAL);
    ++_switchCount;
    Utils::Vibrate();
    _isEnableTouch = false;
    StartCoroutine(UnlockTouch());
    _controller->UpdateModelIndex(index, false);
    // The old hint goes before the helper judges the surroundings again, and the form has already
    // changed by then, so the advice is based on the new one.
    HideTutorialHand();
    if (PlayerHelper* helper = PlayerHelper::Instance()) helper->CheckEnviroment();

    IGameShell* shell = IGameShell::Instance();
    const int level = shell ? shell->RaceLevel() : UserData::CurrentLevel();
    // The key doubles as the tracking event's name, so each event is sent once per stored key.
    auto firstUse = [](const char* key) {
        if (UserData::CheckUniqueKey(key)) return;
        SDKManager::AddTrackingEvent(key);
        UserData::SetUniqueKey(key);
    };
    if (index == 1 && level <= 1) firstUse("First_horse_use");
    if (index == 2 && level <= 2) firstUse("First_fish_use");
    // Updates all the form buttons, which clears the previous selection as well as marking the new
    // one.
    for (size_t i = 0; i < _listBtnAnimal.size(); ++i)
        if (_listBtnAnimal[i]) _listBtnAnimal[i]->ChangeState(static_cast<int>(i) == index);
}

// Ends the lock after SPAM_DURATION, which limits how quickly forms can be changed.
Routine PlayerInput::UnlockTouch() {
    co_await WaitForSeconds(Configs::SPAM_DURATION);
    _isEnableTouch = true;
}

void PlayerInput::ShowTutorialHand(int index) {
    if (!_tutorialHand) return;
    // An index outside the list or an unset button leaves the hand as it was.
    if (index < 0 || index >= static_cast<int>(_listBtnAnimal.size()) ||
        !_listBtnAnimal[static_cast<size_t>(index)])
        return;
    _tutorialHand->transform()->SetPosition(
        _listBtnAnimal[static_cast<size_t>(index)]->transform()->position());
    _tutorialHand->SetActive(true);
}

void PlayerInput::HideTutorialHand() { SetActive(_tutorialHand, false); }

void PlayerInput::OnClickRestart() {
    Play(SOUND_INDEX::BUTTON);
    Utils::Vibrate();
    // No callback is passed: the reset below goes ahead whether or not an ad is shown.
    if (auto* mediation = QuillmoorSDK::MediationManager::Instance())
        mediation->ShowInterstitials(false, nullptr);
    SetInGame(false);
    if (GameEventHub* hub = GameEventHub::Instance()) hub->OnReset.Invoke();
}

void PlayerInput::OnTestLevel() {
    if (!_testInput) return;
    const std::string& text = _testInput->text();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "12" is accepted, while "12a", "+5" and an
    // empty field are ignored. Zero and negative values become level 1.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return;
    UserData::SetCurrentLevel(value < 1 ? 1 : value);
    OnClickRestart();
}

void PlayerInput::PressFeedback() {
    Play(SOUND_INDEX::BUTTON);
    Utils::Vibrate();
}

void PlayerInput::OnClickPet() {
    PressFeedback();
    if (IRaceScreens* ui = _raceScreens.Get()) ui->ShowPetView();
    // The key is read before it is set, so the first press reports "First_spirit" and later ones
    // "Return_spirit".
    if (UserData::CheckUniqueKey("IsClickedSpirit")) {
        SDKManager::AddTrackingEvent("Return_spirit");
    } else {
        SDKManager::AddTrackingEvent("First_spirit");
        UserData::SetUniqueKey("IsClickedSpirit");
    }
}

void PlayerInput::OnClickChooseMode() {
    Play(SOUND_INDEX::BUTTON);
    if (IRaceScreens* ui = _raceScreens.Get()) ui->ShowChooseMode();
}

void PlayerInput::OnClickZoo() {
    PressFeedback();
    if (IGameShell* shell = IGameShell::Instance()) shell->LoadScene(Configs::SCENE_INDEX::ZOO, false);
    StopZooAnimation();
    // Must precede SetUniqueKey, or the first visit would be reported as a return.
    SDKManager::AddTrackingEvent(UserData::CheckUniqueKey("EnterZoo") ? "Return_zoo" : "First_zoo");
    UserData::SetUniqueKey("EnterZoo");
}

void PlayerInput::OnClickSetting() {
    PressFeedback();
    if (IRaceScreens* ui = _raceScreens.Get()) ui->ShowSettingView();
}

// Runs through the hub subscription made in Awake and takes the race controls away once the player
// has won.
void PlayerInput::OnPlayerWin() { EnableIngameCV(false); }
