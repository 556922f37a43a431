/*
 * Plays effects as one-shots on one audio source and looped music on another, both set up by
 * Create, which then loads the clip table. An effect asked for by index goes through Clip, which
 * answers null for a silent sound. The sound and music switches are read from UserData when a play
 * call arrives. Looping sources elsewhere are reached only through the four broadcasts.
 */
#include "game/foundation/SFXManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/foundation/UserData.h"

// The result points into `_listSound`, so it must not be kept across a reload of the table. A
// negative index turns into a huge size_t and takes the out-of-range path.
const SFXManager::ClipPtr* SFXManager::Clip(Configs::SOUND_INDEX soundIndex) const {
    const auto index = static_cast<size_t>(soundIndex);
    if (index < _listSound.size())
        return _listSound[index] ? &_listSound[index] : nullptr;  // silent: told at load
    // A scene without the sound table is a setup error; say which sound it missed.
    Engine::Log::ErrorOnce("SFXManager: no clip for sound " + Configs::ToString(soundIndex));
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
    // The clip is looked up after the wait, so it comes from the table as it is then. Going
    // straight to the source skips the switch test that PlayAudioData would make.
    if (const ClipPtr* clip = Clip(soundIndex))
        if (Engine::AudioSource* source = _soundAudio.Get()) source->PlayOneShot(*clip, 1.0f);
}

void SFXManager::SetupMusicBg(ClipPtr clip) {
    if (Engine::AudioSource* music = _musicAudio.Get()) music->SetClip(std::move(clip));
    PlayMusic();
}

void SFXManager::PlayMusic() {
    // Ends the waits started by PlayDelayedSound. SetupMusicBg also comes through here, so setting
    // new music drops pending sounds too.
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
    // The broadcast goes out even when both own sources are gone, since the listeners hold sources
    // of their own.
    if (isPause)
        PauseSoundFX.Invoke();
    else
        UnPauseSoundFX.Invoke();
}

// Brings the listening loops in line with the sound switch, so it belongs after a change of that
// switch. The manager's own two sources are not touched.
void SFXManager::ReplayAudio() {
    if (UserData::IsSound())
        PlaySoundFX.Invoke();
    else
        StopSoundFX.Invoke();
}

void SFXManager::LoadSounds() {
    constexpr const char* TABLE = "Audio/SoundEffects";
    // Without a table the race is silent (said once), never without a run.
    _listSound.assign(Configs::SOUND_INDEX_COUNT, nullptr);
    // Whichever early return is taken below, the null entries assigned above stay, so Clip finds
    // each index and answers null without logging.
    std::optional<Engine::ContentNode> table;
    try {
        table = Engine::Resources::ReadContent(TABLE);
    } catch (const Engine::ContentError& e) {
        Engine::Log::ErrorOnce(std::string("Race sounds: ") + e.what());
        return;
    }
    if (!table) {
        Engine::Log::ErrorOnce("Race sounds: the sound table " + Engine::Resources::FileFor(TABLE).string() +
                               " is missing");
        return;
    }
    // A wrong count is only reported. The loop below still looks up each sound by name, so the
    // order in the file does not matter.
    if (table->size() != Configs::SOUND_INDEX_COUNT)
        Engine::Log::ErrorOnce(table->Where() + ": the sound table must name each of the " +
                               std::to_string(Configs::SOUND_INDEX_COUNT) + " sounds once");
    // A sound that cannot be made stays silent; the others play.
    std::vector<ClipPtr> sounds;
    for (int i = 0; i < Configs::SOUND_INDEX_COUNT; ++i) {
        const std::string index = Configs::ToString(static_cast<Configs::SOUND_INDEX>(i));
        ClipPtr clip;
        try {
            const Engine::ContentNode entry = (*table)[index];
            clip = Engine::AudioClips::Get(entry.ExpectString());  // a missing or broken recipe is told there
        } catch (const Engine::ContentError& e) {
            Engine::Log::ErrorOnce(std::string("Race sounds: ") + e.what() + "; it stays silent");
        }
        // Pushed even when null, to keep positions equal to SOUND_INDEX: if sound 3 fails, sound 4
        // still lands at index 4.
        sounds.push_back(std::move(clip));
    }
    _listSound = std::move(sounds);
}

SFXManager* SFXManager::Create() {
    Engine::GameObject* sound = Engine::GameObject::Create("SFXManager");
    auto* sfx = sound->AddComponent<SFXManager>();
    sfx->_soundAudio = sound->AddComponent<Engine::AudioSource>();
    // Music has a source of its own because looping and the half volume must not apply to the
    // effects.
    Engine::GameObject* music = Engine::GameObject::Create("Music", sound->transform());
    auto* musicSource = music->AddComponent<Engine::AudioSource>();
    musicSource->SetLoop(true);
    musicSource->SetVolume(0.5f);
    sfx->_musicAudio = musicSource;
    sfx->LoadSounds();
    return sfx;
}
