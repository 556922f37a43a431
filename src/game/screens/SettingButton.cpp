/*
 * Ties a settings toggle to one of three switches kept in UserData. Enabling the button reads the
 * switch and picks the icon; a press inverts the stored value, updates the icon and then gives
 * feedback by sound and vibration. The new value is stored before the audio and vibration calls,
 * so whatever they read from UserData is current.
 */
#include "game/screens/SettingButton.h"

#include "engine/ui/Image.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"

using Configs::SETTING_BUTTON;
using Configs::SOUND_INDEX;

void SettingButton::Awake() { _myBg = GetComponent<Engine::Image>(); }

// Read again on enabling, since the stored switch may have changed while the button was hidden.
void SettingButton::OnEnable() { CheckState(); }

void SettingButton::CheckState() {
    switch (state) {
        case SETTING_BUTTON::MUSIC:
            UpdateState(UserData::IsMusic());
            break;
        case SETTING_BUTTON::SOUND:
            UpdateState(UserData::IsSound());
            break;
        case SETTING_BUTTON::VIBRATE:
            UpdateState(UserData::IsVibrate());
            break;
    }
}

void SettingButton::UpdateState(bool isOn) {
    // Exactly one icon shows: slot 0 while off, slot 1 while on. An unset slot is skipped.
    if (Engine::GameObject* off = _listIcon[0].Get()) off->SetActive(!isOn);
    if (Engine::GameObject* on = _listIcon[1].Get()) on->SetActive(isOn);
}

void SettingButton::OnClickBtn() {
    SFXManager* sfx = SFXManager::Instance();
    switch (state) {
        case SETTING_BUTTON::VIBRATE: {
            const bool isOn = !UserData::IsVibrate();
            UserData::SetIsVibrate(isOn);
            UpdateState(isOn);
            if (sfx) sfx->PlaySound(SOUND_INDEX::BUTTON, 1.0f);
            Utils::Vibrate();
            break;
        }
        case SETTING_BUTTON::SOUND: {
            const bool isOn = !UserData::IsSound();
            UserData::SetIsSound(isOn);
            UpdateState(isOn);
            // Stopped before the click sound and ReplayAudio, so that the stop does not cut off
            // what they start.
            if (sfx) sfx->StopSFXAudio();
            // Listeners are told only after the switch is stored, so they can read the new value
            // from UserData.
            if (GameEventHub* hub = GameEventHub::Instance())
                hub->EmitEvent(Configs::EVEN_TYPE::AUDIO_CHANGED);
            if (sfx) {
                sfx->PlaySound(SOUND_INDEX::BUTTON, 1.0f);
                sfx->ReplayAudio();
            }
            Utils::Vibrate();
            break;
        }
        case SETTING_BUTTON::MUSIC: {
            const bool isOn = !UserData::IsMusic();
            UserData::SetIsMusic(isOn);
            UpdateState(isOn);
            if (sfx) {
                // Called for both directions of the switch, after the new value is stored.
                sfx->PlayMusic();
                sfx->PlaySound(SOUND_INDEX::BUTTON, 1.0f);
            }
            Utils::Vibrate();
            break;
        }
    }
}
