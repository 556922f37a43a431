/*
 * Keeps the list of voices and mirrors each change to it into the backend. Start adds a voice,
 * BeginFrame moves it along and drops it at its end, and Stop drops it early; sources refer to it
 * by id in between. A voice has its own pause flag while suspension is one flag for the whole
 * system, and the backend is told to play only when neither holds. Backends report nothing back,
 * so positions and ends come from this list alone.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/internal/SdlMixerAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

AudioSystem::AudioSystem(World& world) : _world(world), _backend(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    for (const Voice& v : _voices) _backend->StopVoice(v.info.id, false);
}

RecordingAudioBackend* AudioSystem::recording() {
    return dynamic_cast<RecordingAudioBackend*>(_backend.get());
}

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    // Ignoring null keeps the rule that there is always a backend, which the other methods rely on
    // when they call it unchecked.
    if (!backend) return;
    for (const Voice& v : _voices) _backend->StopVoice(v.info.id, false);
    _backend = std::move(backend);
    for (Voice& v : _voices) {
        // A copy, so the stored voice keeps its own start time. The pause has to follow as a
        // separate call because VoiceInfo carries no pause state.
        VoiceInfo info = v.info;
        info.startTime = v.position;
        _backend->StartVoice(info);
        if (v.paused || _suspended) _backend->PauseVoice(v.info.id, true);
    }
}

bool AudioSystem::OpenDevice() {
    std::string why;
    auto device = SdlMixerAudioBackend::Open(why);
    if (!device) {
        Log::Warning("Audio: no sound device (" + why + "); playing silently on the recording backend");
        return false;
    }
    SetBackend(std::move(device));
    return true;
}

// A source at volume 0.5 playing a one-shot at scale 0.5 is heard at 0.25. One-shots never take
// the source's loop flag, so they always come to an end.
void AudioSystem::Apply(const AudioSource& source, Voice& voice) {
    voice.info.volume = source.mute() ? 0.0f : source.volume() * voice.volumeScale;
    voice.info.pitch = source.pitch();
    if (!voice.info.oneShot) voice.info.loop = source.loop();
}

void AudioSystem::SetSuspended(bool suspended) {
    if (suspended == _suspended) return;
    _suspended = suspended;
    // Voices paused by their source are already paused in the backend, and skipping them also
    // keeps them paused on return.
    for (const Voice& v : _voices)
        if (!v.paused) _backend->PauseVoice(v.info.id, suspended);
}

void AudioSystem::BeginFrame() {
    // Voices advance on real time: the game clock stopping (a popup) does not
    // stop the music.
    if (_suspended) return;
    const float dt = _world.time().unscaledDeltaTime;
    // Ended ids are gathered first, since erasing inside the loop would invalidate it.
    std::vector<VoiceId> ended;
    for (Voice& v : _voices) {
        if (v.paused) continue;
        // Pitch scales the advance: at pitch 2, a frame of 0.1 s moves a voice from 1.9 to 2.1. In
        // a looping clip 2 s long it wraps to 0.1, keeping the overshoot so that the loop does not
        // drift.
        v.position += dt * v.info.pitch;
        if (v.position < v.length) continue;
        // A clip of zero length ends even when looping, as there is nothing to wrap within.
        if (v.info.loop && v.length > 0.0f)
            v.position = std::fmod(v.position, v.length);
        else
            ended.push_back(v.info.id);
    }
    for (VoiceId id : ended) {
        _backend->StopVoice(id, true);
        _voices.erase(
            std::remove_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.info.id == id; }),
            _voices.end());
    }
}

VoiceId AudioSystem::Start(const AudioSource* source, const AudioClipPtr& clip, float volumeScale,
                           bool oneShot, float startTime) {
    Voice v;
    v.source = source;
    v.volumeScale = volumeScale;
    v.position = startTime;
    // Ids count up from 1 and are not reused, so a stale id finds nothing and 0 never names a
    // voice.
    v.info.id = _nextVoice++;
    v.info.sourceId = source->GetInstanceID();
    v.info.sourceName = source->gameObject() ? source->gameObject()->name() : std::string();
    v.info.clip = clip;
    v.length = clip ? clip->length() : 0.0f;
    v.info.oneShot = oneShot;
    v.info.startTime = startTime;
    // Must come before StartVoice, which gets its volume, pitch and loop from here.
    Apply(*source, v);
    _backend->StartVoice(v.info);
    // The voice's own flag stays clear, so the end of the suspension resumes it.
    if (_suspended) _backend->PauseVoice(v.info.id, true);
    _voices.push_back(std::move(v));
    return _voices.back().info.id;
}

// The pointer holds only until a voice is added or erased.
AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    for (Voice& v : _voices)
        if (v.info.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    for (const Voice& v : _voices)
        if (v.info.id == id) return &v;
    return nullptr;
}

void AudioSystem::Stop(VoiceId id) {
    if (!Find(id)) return;
    _backend->StopVoice(id, false);
    _voices.erase(
        std::remove_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.info.id == id; }),
        _voices.end());
}

void AudioSystem::Seek(VoiceId id, float seconds) {
    Voice* v = Find(id);
    if (!v) return;
    v->position = seconds;
    _backend->SeekVoice(id, seconds);
}

void AudioSystem::Refresh(const AudioSource* source) {
    for (Voice& v : _voices) {
        if (v.source != source) continue;
        const VoiceInfo before = v.info;
        Apply(*source, v);
        // Only a real change reaches the backend, so refreshing with the same settings costs it
        // nothing.
        if (before.volume != v.info.volume || before.pitch != v.info.pitch || before.loop != v.info.loop) {
            v.info.startTime = v.position;  // where a backend that must restart the voice picks it up
            _backend->UpdateVoice(v.info);
        }
    }
}

void AudioSystem::PauseAll(const AudioSource* source, bool paused) {
    for (Voice& v : _voices)
        if (v.source == source && v.paused != paused) {
            v.paused = paused;
            // While suspended only the flag is recorded; SetSuspended later resumes the voices
            // whose flag is clear.
            if (!_suspended) _backend->PauseVoice(v.info.id, paused);
        }
}

void AudioSystem::StopAll(const AudioSource* source) {
    // Stop erases from the voice list, so the ids are collected before the first call.
    std::vector<VoiceId> ids;
    for (const Voice& v : _voices)
        if (v.source == source) ids.push_back(v.info.id);
    for (VoiceId id : ids) Stop(id);
}

// Suspension is not considered: a voice held only by it still counts as sounding.
bool AudioSystem::IsSounding(VoiceId id) const {
    const Voice* v = Find(id);
    return v && !v->paused;
}

bool AudioSystem::IsAlive(VoiceId id) const { return Find(id) != nullptr; }

bool AudioSystem::AnySounding(const AudioSource* source) const {
    for (const Voice& v : _voices)
        if (v.source == source && !v.paused) return true;
    return false;
}

// An ended voice gives 0, the same as one at its start; IsAlive tells them apart.
float AudioSystem::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->position : 0.0f;
}

}  // namespace Engine
