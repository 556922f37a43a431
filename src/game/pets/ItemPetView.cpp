/*
 * Keeps one pet row's icons, buttons and clock in step with the stored level, current pet and used
 * flag. CheckState is the hub: it runs after new data, on enabling, after a selection and when
 * time runs out, and picks the locked, current or available look. A row that finds itself current
 * subscribes to time changes, and CurrentItem lets a newly selected row refresh the one it
 * replaces. SetData must come first, since the index and required level drive these checks.
 */
#include "game/pets/ItemPetView.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/pets/PetTimeController.h"
#include "game/screens/UIManager.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"
#include "sdk/mediation/MediationManager.h"

namespace {

std::string UsedKey(int index) { return Utils::Format("PetUsed_{0}", index); }

void Show(const Engine::Ref<Engine::GameObject>& go, bool isShown) {
    if (go) go->SetActive(isShown);
}

}  // namespace

void ItemPetView::Awake() { _petTimeController = PetTimeController::Instance(); }

PetTimeController* ItemPetView::Timer() {
    // Looked up again while null, because the controller may not have existed yet when Awake ran.
    if (!_petTimeController) _petTimeController = PetTimeController::Instance();
    return _petTimeController.Get();
}

void ItemPetView::SetData(const PetData& data) {
    _isInit = true;
    _data = data;
    if (auto* name = _txtName.Get()) name->text = data.Name;
    if (auto* preview = _imgPreview.Get()) {
        preview->sprite = data.Preview;
        if (data.Preview) preview->SetNativeSize();
    }
    if (auto* unlock = _textUnlock.Get()) unlock->text = Utils::Format("解锁在关卡 {0}", data.LevelRequired);
    CheckState();
}

void ItemPetView::OnEnable() {
    // Enabling can come before SetData, when there is no level or index to check yet.
    if (_isInit) CheckState();
}

void ItemPetView::OnDisable() { UnsubcribeEvent(); }

void ItemPetView::OnDestroy() {
    UnsubcribeEvent();
    // Another row may have become current since, so the shared reference is cleared only if it
    // still points here.
    if (CurrentItem->Get() == this) CurrentItem = nullptr;
}

void ItemPetView::CheckState() {
    _isLock = UserData::CurrentLevel() < _data.LevelRequired;
    if (_isLock) {
        Show(_btnUseFree, false);
        Show(_btnUseAd, false);
        Show(_icSelected, false);
        if (_textTime) _textTime->gameObject()->SetActive(false);
        Show(_icLock, true);
        return;
    }
    Show(_icLock, false);
    const bool isCurrent = UserData::CurrentPet() == _data.Index;
    Show(_icSelected, isCurrent);
    if (_textTime) _textTime->gameObject()->SetActive(isCurrent);
    if (isCurrent) {
        CurrentItem = this;
        SubcribeEvent();
        Show(_btnUseFree, false);
        Show(_btnUseAd, false);
        DisplayTime();
        return;
    }
    const bool isUsed = Engine::PlayerPrefs::GetInt(UsedKey(_data.Index)) == 1;
    Show(_btnUseAd, isUsed);
    Show(_btnUseFree, !isUsed);
    UnsubcribeEvent();
}

void ItemPetView::DisplayTime() {
    PetTimeController* timer = Timer();
    // Without a timer the time reads as 0, which ends the pet below.
    const int t = timer ? timer->PetTime() : 0;
    if (auto* text = _textTime.Get()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", t / 60, t % 60);
        text->text = buffer;
    }
    if (t == 0) {
        CurrentItem = nullptr;
        // The stored pet must be 0 before CheckState runs, or the row would still be current and
        // call DisplayTime again without end.
        UserData::SetCurrentPet(0);
        UnsubcribeEvent();
        CheckState();
    }
}

void ItemPetView::OnClickItem() {
    if (UserData::CurrentPet() == _data.Index) return;
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    if (_isLock) {
        if (auto* host = UIManager::Instance())
            host->ShowToast(Utils::Format("关卡{0}解锁", _data.LevelRequired));
        return;
    }
    if (Engine::PlayerPrefs::GetInt(UsedKey(_data.Index)) == 1) {
        auto* mediation = QuillmoorSDK::MediationManager::Instance();
        if (!mediation) return;
        // The row can be destroyed while the ad plays, so the callback holds a Ref and does
        // nothing once it is empty.
        Engine::Ref<ItemPetView> self(this);
        mediation->ShowRewarded([self](bool isSuccess) {
            ItemPetView* row = self.Get();
            if (!isSuccess || !row) return;
            row->SelectItem();
            QuillmoorSDK::SDKManager::AddTrackingEvent(Utils::Format("Reward_spirit_{0}", row->_data.Index));
        });
        return;
    }
    SelectItem();
    QuillmoorSDK::SDKManager::AddTrackingEvent(Utils::Format("Free_spirit_{0}", _data.Index));
    Engine::PlayerPrefs::SetInt(UsedKey(_data.Index), 1);
}

void ItemPetView::SelectItem() {
    // Set first: SetPetTime clears the timer when no pet is current, and the previous row must
    // find itself replaced to drop its listener.
    UserData::SetCurrentPet(_data.Index);
    if (ItemPetView* previous = CurrentItem->Get()) previous->CheckState();
    if (PetTimeController* timer = Timer())
        timer->SetPetTime(QuillmoorSDK::QM_Data::GetIntData("pet_time_config"));
    // Comes after the timer is set, because DisplayTime would take a leftover 0 as the end of the
    // new pet.
    CheckState();
}

void ItemPetView::SubcribeEvent() {
    if (_isListening) return;
    GameEventHub* hub = GameEventHub::Instance();
    if (!hub) return;
    hub->OnPetTimeChange.Add(this, [this] { DisplayTime(); });
    _isListening = true;
}

void ItemPetView::UnsubcribeEvent() {
    if (!_isListening) return;
    _isListening = false;
    if (GameEventHub::IsValid)
        if (GameEventHub* hub = GameEventHub::Instance()) hub->OnPetTimeChange.Remove(this);
}
