#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Component.h"

namespace Engine {

// Plays clips on its object: its own clip (Play/Stop/Pause, looping or not)
// and any number of overlapping one-shots. Disabling the component or its
// object stops everything it plays.
class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return _clip; }
    // A different clip stops the one playing, as a new tape would.
    void SetClip(AudioClipPtr clip);
    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);  // playback speed factor, clamped to [0.05, 4]
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool mute() const { return _mute; }
    void SetMute(bool mute);  // silent but still playing
    bool playOnAwake = true;  // plays its clip each time it becomes enabled

    // Starts the clip from its beginning (again, if it was playing).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Pauses the clip and the one-shots; UnPause resumes them where they were.
    void Pause();
    void UnPause();
    // Plays `clip` once at volume × volumeScale, over whatever else plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // True while the clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    // Seconds into the clip; setting it seeks (a playing clip jumps there).
    float time() const;
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay(const char* operation) const;
    void Refresh();

    AudioClipPtr _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _paused = false;
    VoiceId _mainVoice = 0;
    float _pendingTime = 0.0f;  // seek position for the next Play
};

}  // namespace Engine
