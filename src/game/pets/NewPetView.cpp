/*
 * Fills and runs the new-pet popup. SetInfo replaces the shown model, starts its spin and opens
 * the popup; using the pet stores it, starts its time and then goes through the same OnClose as
 * the close button. OnClose raises RESET only when SetInfo was given isEnableInter, then hides the
 * popup.
 */
#include "game/pets/NewPetView.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/pets/PetTimeController.h"
#include "game/screens/UIManager.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"

using Engine::Tween;

void NewPetView::SetInfo(const PetData& data, bool isEnableInter) {
    _data = data;
    _isEnableInter = isEnableInter;
    // SetInfo may run again on the same popup, so the old spin is stopped before its model is
    // destroyed.
    if (Engine::GameObject* old = _currentModel.Get()) {
        Tween::Kill(old->transform());
        Engine::Destroy(old);
        _currentModel = nullptr;
    }
    // Index 1 uses entry 0; an index of 0 or one past the list is logged, and the popup opens
    // without a model.
    const int slot = data.Index - 1;
    if (slot >= 0 && slot < static_cast<int>(_model.size())) {
        Engine::GameObject* model = Engine::Instantiate(_model[slot], _modelParent.Get());
        model->transform()->SetLocalPosition(glm::vec3(0.0f));
        _currentModel = model;
        // One full turn every 5 s about the vertical axis, for as long as it is shown.
        Engine::Transform* spun = model->transform();
        // Shared by the getter and setter, which outlive this call. Restarting from 0 after 360
        // degrees shows no jump, as both are the same pose.
        auto angle = std::make_shared<float>(0.0f);
        Tween::To([angle] { return *angle; },
                  [angle, spun](float degrees) {
                      *angle = degrees;
                      spun->SetLocalEulerAngles({0.0f, degrees, 0.0f});
                  },
                  360.0f, 5.0f)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart)
            .SetTarget(spun)
            .SetLink(model);
    } else {
        Engine::Log::Error("NewPetView: no model for pet " + std::to_string(data.Index) + " \"" + data.Name +
                           "\"");
    }
    if (auto* name = _textName.Get()) name->text = data.Name;
    if (auto* confeti = _confeti.Get()) {
        confeti->SetActive(false);
        confeti->SetActive(true);
    }
    OnShow();
}

// Both buttons wait for the entry animation, as the close does: a pet taken
// or a level loaded by an early tap would leave the popup on screen.
void NewPetView::OnClickUseNow() {
    if (!IsAllowClick) return;
    // Must precede SetPetTime, which clears the timer while no pet is current.
    UserData::SetCurrentPet(_data.Index);
    // The pet list reads this same key, so its row asks for an ad the next time.
    Engine::PlayerPrefs::SetInt(Utils::Format("PetUsed_{0}", _data.Index), 1);
    QuillmoorSDK::SDKManager::AddTrackingEvent(Utils::Format("Use_spirit_now_{0}", _data.Index));
    if (auto* timer = PetTimeController::Instance())
        timer->SetPetTime(QuillmoorSDK::QM_Data::GetIntData("pet_time_config"));
    OnClose();
}

void NewPetView::OnClose() {
    if (!IsAllowClick) return;
    if (_isEnableInter)
        if (auto* hub = GameEventHub::Instance()) hub->EmitEvent(Configs::EVEN_TYPE::RESET);
    OnClickHide(true);
}

void NewPetView::OnDisable() {
    Popup::OnDisable();
    if (Engine::GameObject* model = _currentModel.Get()) Tween::Kill(model->transform());
}
