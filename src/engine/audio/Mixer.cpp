#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr double kLookaheadSeconds = 0.0015;
constexpr double kReleaseSeconds = 0.15;  // time constant of the gain's recovery
}  // namespace

Limiter::Limiter(int sampleRate, float ceiling)
    : _ceiling(ceiling),
      _lookahead(std::max(1, static_cast<int>(std::lround(sampleRate * kLookaheadSeconds)))),
      _releasePerFrame(
          static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(sampleRate, 1))))) {
    // The output starts `_lookahead` frames late, with silence.
    _delayed.assign(static_cast<size_t>(_lookahead) * 2, 0.0f);
    _smoothed.assign(static_cast<size_t>(_lookahead), 1.0f);
    _smoothedSum = _lookahead;
}

void Limiter::Process(float* stereo, int frames) {
    // Each frame needs a gain that brings it under the ceiling. The gain at
    // a frame is the mean, over the `_lookahead` frames before it, of the
    // lowest need within `_lookahead` frames after each of them: every term
    // of that mean already sees the frame's own need, so the mean never lets
    // it through too loud, and it moves in a ramp rather than a step.
    for (int i = 0; i < frames; ++i, ++_frame) {
        float* frame = stereo + 2 * i;
        const float peak = std::max(std::abs(frame[0]), std::abs(frame[1]));
        const float need = peak > _ceiling ? _ceiling / peak : 1.0f;
        while (!_windowMin.empty() && _windowMin.back().second >= need) _windowMin.pop_back();
        _windowMin.emplace_back(_frame, need);
        while (_windowMin.front().first < _frame - _lookahead) _windowMin.pop_front();
        const float lowest = _windowMin.front().second;

        _smoothed.push_back(lowest);
        _smoothedSum += lowest;
        _smoothedSum -= _smoothed.front();
        _smoothed.pop_front();
        const float ramp = static_cast<float>(_smoothedSum / _lookahead);
        _gain = ramp < _gain ? ramp : _gain + (std::min(ramp, 1.0f) - _gain) * _releasePerFrame;
        if (_gain < 0.9886f) ++_reducedFrames;  // −0.1 dB
        _lowestGain = std::min(_lowestGain, _gain);

        _delayed.push_back(frame[0]);
        _delayed.push_back(frame[1]);
        for (int c = 0; c < 2; ++c) {
            // The clamp only catches rounding in the running sum.
            frame[c] = std::clamp(_delayed.front() * _gain, -_ceiling, _ceiling);
            _delayed.pop_front();
        }
    }
}

Mixer::Mixer(int sampleRate) : _sampleRate(std::max(sampleRate, 1)), _limiter(_sampleRate, CEILING) {}

void Mixer::StartVoice(const VoiceInfo& voice) {
    Voice& v = _voices[voice.id];
    v.info = voice;
    v.position = voice.clip ? voice.startTime * voice.clip->frequency() : 0.0;
}

void Mixer::StopVoice(VoiceId id, bool) { _voices.erase(id); }

void Mixer::PauseVoice(VoiceId id, bool paused) {
    if (auto it = _voices.find(id); it != _voices.end()) it->second.paused = paused;
}

void Mixer::UpdateVoice(const VoiceInfo& voice) {
    // The mix keeps its own position: the voice goes on where it is heard.
    auto it = _voices.find(voice.id);
    if (it == _voices.end()) return;
    if (voice.loop) it->second.ended = false;
    it->second.info = voice;
}

void Mixer::SeekVoice(VoiceId id, float seconds) {
    auto it = _voices.find(id);
    if (it == _voices.end() || !it->second.info.clip) return;
    it->second.position = seconds * it->second.info.clip->frequency();
    it->second.ended = false;
}

bool Mixer::Mix(Voice& voice, float share, float* stereo, int frames) const {
    const AudioClip& clip = *voice.info.clip;
    const int channels = std::max(clip.channels(), 1);
    const int64_t length = clip.samples();
    if (length <= 0) return false;
    const double step = static_cast<double>(clip.frequency()) * voice.info.pitch / _sampleRate;
    const float gain = std::clamp(voice.info.volume, 0.0f, 1.0f) * share * BUS_GAIN;
    const bool loop = voice.info.loop;
    // A sample of the clip, silence past a non-looping end.
    auto at = [&](int64_t frame, int channel) -> float {
        if (frame >= length) {
            if (!loop) return 0.0f;
            frame %= length;
        }
        return clip.sample(static_cast<size_t>(frame * channels + std::min(channel, channels - 1)));
    };
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= static_cast<double>(length)) {
            if (!loop) return false;
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const auto index = static_cast<int64_t>(voice.position);
        const auto t = static_cast<float>(voice.position - static_cast<double>(index));
        for (int c = 0; c < 2; ++c) {
            const float a = at(index, c);
            const float b = at(index + 1, c);
            stereo[2 * i + c] += (a + (b - a) * t) * gain;
        }
        voice.position += step;
    }
    return true;
}

void Mixer::Render(float* stereo, int frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    // Voices of one clip sounding in step (every racer's footsteps from the
    // same start, a tick played twice in one frame) are one sound: summed
    // they would be that sound several times louder, so they share its level.
    // The groups come in the order of their first voice, never of where their
    // clips live in memory: floats summed in another order round otherwise.
    struct Group {
        const AudioClip* clip;
        float pitch;
        std::vector<Voice*> voices;
    };
    std::vector<Group> groups;
    // A named reference, not a structured binding: clang 14 (the browser
    // build's) cannot capture a binding in a lambda.
    for (auto& entry : _voices) {
        Voice& voice = entry.second;
        if (!IsHeard(voice)) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.clip == voice.info.clip.get() && g.pitch == voice.info.pitch;
        });
        if (group == groups.end())
            group = groups.insert(groups.end(), Group{voice.info.clip.get(), voice.info.pitch, {}});
        group->voices.push_back(&voice);
    }
    for (auto& [clip, pitch, voices] : groups) {
        std::stable_sort(voices.begin(), voices.end(),
                         [](const Voice* a, const Voice* b) { return a->position < b->position; });
        const double inStep = IN_STEP_SECONDS * clip->frequency();
        for (size_t first = 0; first < voices.size();) {
            size_t end = first + 1;
            while (end < voices.size() && voices[end]->position - voices[end - 1]->position < inStep) ++end;
            const float share = 1.0f / static_cast<float>(end - first);
            // A voice that reached its end stays silent until the audio
            // system, which keeps the authoritative clock, stops it.
            for (size_t i = first; i < end; ++i) voices[i]->ended = !Mix(*voices[i], share, stereo, frames);
            first = end;
        }
    }
    _limiter.Process(stereo, frames);
}

}  // namespace Engine
