#pragma once

#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/foundation/CallbackList.h"
#include "game/foundation/Configs.h"

#include "engine/audio/AudioClip.h"

namespace Engine {
class AudioSource;
}

// The one owner of the scene music and the sound effects. Effects are played
// by index or as a clip handed over; the sound and music switches are read at
// the moment of playing. Looping sources elsewhere (the track's ambient
// loops) follow its four broadcasts.
class SFXManager : public Engine::Singleton<SFXManager> {
public:
    using ClipPtr = Engine::AudioClipPtr;

    void PlaySound(Configs::SOUND_INDEX soundIndex, float volume = 1.0f);
    void PlayAudioData(const ClipPtr& clip, float volume = 1.0f);
    // Plays the effect after `delay` seconds of game time, when sound is on
    // now; the switch is not read again when the wait ends.
    void PlayDelayedSound(Configs::SOUND_INDEX soundIndex, float delay);
    void SetupMusicBg(ClipPtr clip);
    // Cancels every pending delayed sound, then restarts the music from its
    // beginning when music is on, or stops it.
    void PlayMusic();
    void StopSFXAudio();
    void PauseAudio(bool isPause);
    void ReplayAudio();

    // Fills `_listSound` from the content table "Audio/SoundEffects", which
    // names the clip of every SOUND_INDEX. A missing table, index or recipe
    // is reported once, naming its file, and leaves its sounds silent.
    void LoadSounds();

    // The sound manager of a scene: the effects source, the looping music
    // source under it and every clip of the sound table (LoadSounds).
    static SFXManager* Create();

    // Authored values.
    std::vector<ClipPtr> _listSound;  // indexed by SOUND_INDEX, one per index
    Engine::Ref<Engine::AudioSource> _soundAudio;
    Engine::Ref<Engine::AudioSource> _musicAudio;

    // Broadcasts to looping sources; handlers are added and removed directly.
    CallbackList PauseSoundFX;
    CallbackList UnPauseSoundFX;
    CallbackList PlaySoundFX;
    CallbackList StopSoundFX;

private:
    const ClipPtr* Clip(Configs::SOUND_INDEX soundIndex) const;
    Engine::Routine DelayedSound(Configs::SOUND_INDEX soundIndex, float delay);
};
