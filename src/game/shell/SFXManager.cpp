/*
 * Plays one-shot effects through one audio source and the scene music through another, and
 * broadcasts to looping sources elsewhere when to pause, resume, start or stop. The clip list has
 * to be filled, by LoadSounds or by hand, before an effect can be played by index. Delayed effects
 * run as coroutines of this object, which is why restarting the music can drop them. An audio
 * source that is not set is skipped.
 */
#include "game/shell/SFXManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/foundation/UserData.h"

// The result points into _listSound and holds only until that list is replaced, so callers use it
// at once instead of keeping it.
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

// Goes through PlayMusic, so changing the clip also cancels pending delayed sounds. With music off
// the new clip is set but stays silent.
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
    // Sent even when both sources are unset, because the listeners own their own loops.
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

void SFXManager::LoadSounds() {
    constexpr const char* TABLE = "Audio/SoundEffects";
    std::optional<Engine::ContentNode> table = Engine::Resources::ReadContent(TABLE);
    if (!table) throw Engine::ContentError(Engine::Resources::FileFor(TABLE).string(), 0, 0, "the sound table is missing");
    // Built aside and moved in at the end, so a throw halfway leaves the previous list untouched.
    std::vector<ClipPtr> sounds;
    for (int i = 0; i < Configs::SOUND_INDEX_COUNT; ++i) {
        const std::string index = Configs::ToString(static_cast<Configs::SOUND_INDEX>(i));
        const Engine::ContentNode entry = (*table)[index];
        ClipPtr clip = Engine::AudioClips::Get(entry.ExpectString());
        if (!clip) entry.Fail("no sound \"" + entry.ExpectString() + "\" for " + index);
        sounds.push_back(std::move(clip));
    }
    // Every index was found by now, so a size mismatch means surplus names: with 10 indexes and 11
    // entries, one entry matches no index.
    if (table->size() != sounds.size()) table->Fail("the sound table names an index that does not exist");
    _listSound = std::move(sounds);
}
