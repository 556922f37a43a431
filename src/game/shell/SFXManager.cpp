#include "game/shell/SFXManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/foundation/UserData.h"

const SFXManager::ClipPtr* SFXManager::Clip(Configs::SOUND_INDEX soundIndex) const {
    const auto index = static_cast<size_t>(soundIndex);
    if (index < _listSound.size() && _listSound[index]) return &_listSound[index];
    // A scene without a clip for an index is a setup error; say which one.
    Engine::Log::Error("SFXManager: no clip for sound " + Configs::ToString(soundIndex));
    return nullptr;
}

void SFXManager::PlaySound(Configs::SOUND_INDEX soundIndex, float volume) {
    if (!UserData::IsSound()) return;
    if (const ClipPtr* clip = Clip(soundIndex)) PlayAudioData(*clip, volume);
}

void SFXManager::PlayAudioData(const ClipPtr& clip, float volume) {
    if (!UserData::IsSound() || !clip) return;
    if (Engine::AudioSource* source = _soundAudio.Get()) source->PlayOneShot(clip, volume);
}

void SFXManager::PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay) {
    if (!UserData::IsSound()) return;
    StartCoroutine(DelayedSound(soundIndex, delay));
}

Engine::Routine SFXManager::DelayedSound(Configs::SOUND_INDEX soundIndex, float delay) {
    co_await Engine::WaitForSeconds(delay);
    if (const ClipPtr* clip = Clip(soundIndex))
        if (Engine::AudioSource* source = _soundAudio.Get()) source->PlayOneShot(*clip, 1.0f);
}

void SFXManager::SetupMusicBg(ClipPtr clip) {
    if (Engine::AudioSource* music = _musicAudio.Get()) music->SetClip(std::move(clip));
    PlayMusic();
}

void SFXManager::PlayMusic() {
    StopAllCoroutines();
    Engine::AudioSource* music = _musicAudio.Get();
    if (!music) return;
    if (UserData::IsMusic())
        music->Play();
    else
        music->Stop();
}

void SFXManager::StopSFXAudio() {
    if (Engine::AudioSource* source = _soundAudio.Get()) source->Stop();
}

void SFXManager::PauseAudio(bool isPause) {
    for (Engine::AudioSource* source : {_soundAudio.Get(), _musicAudio.Get()}) {
        if (!source) continue;
        if (isPause)
            source->Pause();
        else
            source->UnPause();
    }
    if (isPause)
        PauseSoundFX.Invoke();
    else
        UnPauseSoundFX.Invoke();
}

void SFXManager::ReplayAudio() {
    if (UserData::IsSound())
        PlaySoundFX.Invoke();
    else
        StopSoundFX.Invoke();
}
