#pragma once

#include <memory>
#include <vector>

#include "engine/audio/IAudioBackend.h"
#include "engine/core/World.h"

namespace Engine {

class AudioSource;
class RecordingAudioBackend;

// The world's mixer: the voices of every audio source, advanced at the start
// of each frame on real time (sound does not stop when the game clock does),
// and the backend that makes them heard. Headless worlds and tests start on
// the recording backend; the window build calls OpenDevice.
class AudioSystem final : public IWorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    void BeginFrame() override;

    IAudioBackend& backend() { return *_backend; }
    // The recording backend when that is the one in use, else null.
    RecordingAudioBackend* recording();
    // Hands the sounding voices over to `backend`, at their current positions.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // Opens the sound device through SDL2_mixer. Without one, stays on the
    // recording backend and says so in one log line; returns whether it opened.
    bool OpenDevice();

    // Holds every voice where it is while the app is in the background, and
    // lets them go on when it returns; the sources' own pauses are kept.
    void SetSuspended(bool suspended);
    bool IsSuspended() const { return _suspended; }

    // For AudioSource.
    VoiceId Start(const AudioSource* source, const AudioClipPtr& clip, float volumeScale, bool oneShot,
                  float startTime);
    void Stop(VoiceId id);
    void Seek(VoiceId id, float seconds);
    // Applies the source's volume, pitch, mute and loop to its voices.
    void Refresh(const AudioSource* source);
    void PauseAll(const AudioSource* source, bool paused);
    void StopAll(const AudioSource* source);
    bool IsSounding(VoiceId id) const;  // started, not ended, not paused
    bool IsAlive(VoiceId id) const;     // started and not ended
    bool AnySounding(const AudioSource* source) const;
    float Position(VoiceId id) const;  // seconds into the clip
    int VoiceCount() const { return static_cast<int>(_voices.size()); }

private:
    struct Voice {
        VoiceInfo info;
        const AudioSource* source = nullptr;
        float volumeScale = 1.0f;
        float position = 0.0f;
        float length = 0.0f;  // the clip's, in seconds (a clip never changes)
        bool paused = false;
    };
    static void Apply(const AudioSource& source, Voice& voice);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    World& _world;
    std::unique_ptr<IAudioBackend> _backend;
    std::vector<Voice> _voices;
    VoiceId _nextVoice = 1;
    bool _suspended = false;
};

}  // namespace Engine
