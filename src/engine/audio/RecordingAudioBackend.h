#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace Engine {

// What happened to a voice, with the clocks of the frame it happened in.
struct AudioEvent {
    enum class Kind { Play, Stop, End, Pause, UnPause };
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    int64_t sourceId = 0;
    std::string source;  // name of the source's object
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    double gameTime = 0.0;  // scaled time of the world when it happened
    double realTime = 0.0;  // unscaled time
    int64_t frame = 0;
};

// The backend of headless runs and tests: hears nothing, remembers what
// happened. Tests assert on `events()` and on the voices still sounding. A
// long headless run keeps the latest kMaxEvents events: a few levels' worth
// (a level makes a few hundred), about 1.5 MB, so a long session's memory
// stays flat.
class RecordingAudioBackend final : public IAudioBackend {
public:
    static constexpr size_t kMaxEvents = 10000;

    const char* name() const override { return "recording"; }
    void StartVoice(const VoiceInfo& voice) override;
    void StopVoice(VoiceId id, bool finished) override;
    void PauseVoice(VoiceId id, bool paused) override;
    void UpdateVoice(const VoiceInfo& voice) override;
    void SeekVoice(VoiceId id, float seconds) override;

    struct ActiveVoice {
        VoiceInfo info;
        bool paused = false;
    };

    const std::vector<AudioEvent>& events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    // Voices started and neither stopped nor finished, in start order.
    std::vector<ActiveVoice> ActiveVoices() const;
    const ActiveVoice* FindVoice(VoiceId id) const;

    // Events of a kind, optionally only for one clip and/or source name.
    std::vector<AudioEvent> Events(AudioEvent::Kind kind, const std::string& clip = "",
                                   const std::string& source = "") const;
    int CountPlays(const std::string& clip = "", const std::string& source = "") const;
    // The last Play of `clip` (any clip when empty), or null.
    const AudioEvent* LastPlay(const std::string& clip = "") const;
    bool IsSounding(const std::string& clip, const std::string& source = "") const;

private:
    void Record(AudioEvent::Kind kind, const VoiceInfo& info);

    std::vector<AudioEvent> _events;
    std::map<VoiceId, ActiveVoice> _active;
};

}  // namespace Engine
