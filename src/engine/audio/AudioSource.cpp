/*
 * Holds one source's playback settings and turns its calls into voice operations on the world's
 * AudioSystem, which owns the voices. The source remembers a single voice id, for its own clip;
 * one-shot ids are dropped, so those voices are reached through calls that act on the whole
 * source. Setters store the value before calling Refresh, because the mixer reads the settings
 * back from the source.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
AudioSystem& Mixer() { return World::Current().GetSystem<AudioSystem>(); }
}  // namespace

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().StopAll(this);
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string(operation) + " on '" + name() + "': the audio source is disabled or inactive");
    return false;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    // One-shots play on, since only the voice of the old clip is stopped.
    if (_mainVoice) Mixer().Stop(_mainVoice);
    _mainVoice = 0;
    _pendingTime = 0.0f;
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let NaN through, so NaN is tested first and leaves the volume as it was.
    _volume = std::isnan(volume) ? _volume : std::clamp(volume, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isnan(pitch) ? _pitch : std::clamp(pitch, 0.05f, 4.0f);
    Refresh();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    Refresh();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    Refresh();
}

void AudioSource::Refresh() {
    if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().Refresh(this);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem& mixer = Mixer();
    // The pause covers the whole source, so lifting it here also resumes paused one-shots.
    if (_paused) {
        _paused = false;
        mixer.PauseAll(this, false);
    }
    if (_mainVoice) mixer.Stop(_mainVoice);
    _mainVoice = 0;
    if (!_clip) return;
    const float start = std::min(_pendingTime, _clip->length());
    // Used up by this start, so the next Play begins at 0 unless SetTime is called again.
    _pendingTime = 0.0f;
    _mainVoice = mixer.Start(this, _clip, 1.0f, false, start);
}

void AudioSource::Stop() {
    if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().StopAll(this);
    _mainVoice = 0;
    _paused = false;
    _pendingTime = 0.0f;
}

void AudioSource::Pause() {
    if (_paused) return;
    _paused = true;
    Mixer().PauseAll(this, true);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    Mixer().PauseAll(this, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot on '" + name() + "': no clip given");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Negative and NaN scales become 0, while a scale above 1 is passed on unchanged.
    Mixer().Start(this, clip, std::max(0.0f, std::isnan(volumeScale) ? 0.0f : volumeScale), true, 0.0f);
}

bool AudioSource::isPlaying() const {
    World* w = World::CurrentOrNull();
    return w && !_paused && w->GetSystem<AudioSystem>().AnySounding(this);
}

float AudioSource::time() const {
    World* w = World::CurrentOrNull();
    // _mainVoice keeps its id after the clip ends by itself, so the mixer is asked whether that
    // voice still exists.
    if (w && _mainVoice && w->GetSystem<AudioSystem>().IsAlive(_mainVoice))
        return w->GetSystem<AudioSystem>().Position(_mainVoice);
    return _pendingTime;
}

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->length() : 0.0f;
    // In a 2 s clip a request for 5 becomes 2; without a clip every request becomes 0.
    const float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
    World* w = World::CurrentOrNull();
    if (w && _mainVoice && w->GetSystem<AudioSystem>().IsAlive(_mainVoice))
        w->GetSystem<AudioSystem>().Seek(_mainVoice, t);
    else
        _pendingTime = t;
}

}  // namespace Engine
