#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

using VoiceId = int64_t;

// One sounding of a clip: a source's own clip, or one of its one-shots.
struct VoiceInfo {
    VoiceId id = 0;
    int64_t sourceId = 0;    // instance id of the AudioSource
    std::string sourceName;  // name of the source's object
    AudioClipPtr clip;
    float volume = 1.0f;  // what is heard: source volume × one-shot scale, 0 while muted
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    float startTime = 0.0f;  // seconds into the clip where it starts (or, in an update, is now)
};

// Where voices are heard. The audio system keeps the authoritative playback
// model (positions, ends, pauses) on the world's real-time clock and tells the
// backend what to do, so headless and windowed runs agree on what plays.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void StartVoice(const VoiceInfo& voice) = 0;
    // `finished`: the voice reached the end of its clip rather than being stopped.
    virtual void StopVoice(VoiceId id, bool finished) = 0;
    virtual void PauseVoice(VoiceId id, bool paused) = 0;
    // Volume, pitch or loop of a sounding voice changed.
    virtual void UpdateVoice(const VoiceInfo& voice) = 0;
    // The voice jumps to `seconds` into its clip.
    virtual void SeekVoice(VoiceId id, float seconds) = 0;
};

}  // namespace Engine
