#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace Engine {

// Keeps a mix under its ceiling without clipping: each sample's gain is
// lowered ahead of a loud peak (a short look-ahead, so the gain glides down
// rather than jumps) and recovers slowly after it. Below the ceiling the
// signal passes unchanged, only delayed by the look-ahead.
class Limiter {
public:
    // `ceiling`: the highest absolute sample value let through.
    Limiter(int sampleRate, float ceiling);

    // Limits interleaved stereo frames in place.
    void Process(float* stereo, int frames);
    float ceiling() const { return _ceiling; }
    int latency() const { return _lookahead; }  // frames
    // How hard it has worked: frames it turned down by more than 0.1 dB,
    // and the lowest gain it applied.
    int64_t reducedFrames() const { return _reducedFrames; }
    float lowestGain() const { return _lowestGain; }

private:
    float _ceiling;
    int _lookahead;          // frames the gain sees ahead
    float _releasePerFrame;  // one-pole step of the recovery
    float _gain = 1.0f;      // the gain applied last
    // Frames waiting for the look-ahead, with the gain each one needs.
    std::deque<float> _delayed;                        // interleaved stereo
    std::deque<float> _needed;                         // per frame
    std::deque<std::pair<int64_t, float>> _windowMin;  // monotonic: (frame, needed)
    std::deque<float> _smoothed;                       // window minimums waiting in the box filter
    double _smoothedSum = 0.0;
    int64_t _frame = 0;
    int64_t _reducedFrames = 0;
    float _lowestGain = 1.0f;
};

// The game's mix: every voice resampled to the output rate, scaled by its
// volume and the bus's gain, summed in floating point and kept under the
// ceiling by a limiter. The sound card's backend pulls it from its audio
// thread; tests pull it directly to measure what a player would hear.
class Mixer final : public IAudioBackend {
public:
    // The whole mix's gain before the limiter: voices are authored near full
    // scale, and several sound at once.
    static constexpr float BUS_GAIN = 0.7f;
    // −1.5 dBFS: no sample of the output reaches −1 dBFS.
    static constexpr float CEILING = 0.8414f;
    // Voices of one clip and pitch less than this apart are heard as one.
    static constexpr double IN_STEP_SECONDS = 0.01;

    explicit Mixer(int sampleRate);

    const char* name() const override { return "mixer"; }
    void StartVoice(const VoiceInfo& voice) override;
    void StopVoice(VoiceId id, bool finished) override;
    void PauseVoice(VoiceId id, bool paused) override;
    void UpdateVoice(const VoiceInfo& voice) override;
    void SeekVoice(VoiceId id, float seconds) override;

    // Mixes the next `frames` stereo frames into `stereo` (interleaved L, R).
    void Render(float* stereo, int frames);
    int sampleRate() const { return _sampleRate; }
    int VoiceCount() const { return static_cast<int>(_voices.size()); }
    const Limiter& limiter() const { return _limiter; }

private:
    struct Voice {
        VoiceInfo info;
        double position = 0.0;  // frames into the clip
        bool paused = false;
        bool ended = false;
    };
    static bool IsHeard(const Voice& voice) { return !voice.paused && !voice.ended && voice.info.clip; }
    // Adds the voice, at `share` of its level, into `stereo`; false once a
    // voice that does not loop has ended.
    bool Mix(Voice& voice, float share, float* stereo, int frames) const;

    int _sampleRate;
    std::map<VoiceId, Voice> _voices;
    std::vector<float> _scratch;
    Limiter _limiter;
};

}  // namespace Engine
