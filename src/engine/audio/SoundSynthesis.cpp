// Rendering of SoundRecipe: oscillators, envelopes, filters and the mix.

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Random.h"

namespace Engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Deterministic white noise in [-1, 1), one stream per layer.
struct Noise {
    // The seed fills the upper half of the stream's key and the layer's index the lower half, so
    // two noise layers of one recipe do not draw from the same key.
    RandomStream stream;
    Noise(uint32_t seed, size_t layer) : stream((static_cast<uint64_t>(seed) << 32) ^ (layer + 1)) {}
    float Next() { return stream.Value01() * 2.0f - 1.0f; }
};

// Value at `progress` (0 to 1) between two ends. Halfway from 200 to 800 the exponential form
// gives 400, an even glide to the ear, and the linear one 500. The exponential form needs both
// ends positive, so a sweep touching zero falls back to the linear one.
float Sweep(float from, float to, float progress, bool exponential) {
    if (from == to) return from;
    if (exponential && from > 0.0f && to > 0.0f) return from * std::pow(to / from, progress);
    return from + (to - from) * progress;
}

// Level of an ADSR envelope `t` seconds into a note of `length` seconds whose
// release ends with the note.
float EnvelopeLevel(const SoundRecipe::Envelope& e, float t, float length) {
    // An attack or decay of 0 makes its test false for t >= 0, so neither division meets a zero.
    float level;
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    // The release multiplies whatever level the earlier stages gave, so a short note may fade
    // before its attack is over. In a 0.1 s note with a 0.02 s release, the factor at 0.09 s is
    // 0.5.
    const float release = std::min(e.release, length);
    if (release > 0.0f && t > length - release) level *= std::max(0.0f, (length - t) / release);
    return level;
}

// `phase` counts cycles and must lie in [0, 1), which the caller keeps by dropping the whole part.
// Noise gives 0 here because Synthesize draws it from its own stream.
float Oscillator(SoundRecipe::Wave wave, float phase, float duty) {
    switch (wave) {
        case SoundRecipe::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case SoundRecipe::Wave::Square:
            return phase < duty ? 1.0f : -1.0f;
        case SoundRecipe::Wave::Saw:
            return 2.0f * phase - 1.0f;
        case SoundRecipe::Wave::Triangle:
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case SoundRecipe::Wave::Noise:
            return 0.0f;
    }
    return 0.0f;
}

// A state-variable filter in its trapezoidal form: stable at any cutoff below
// the Nyquist frequency, so cutoff sweeps cannot blow up.
void FilterLayer(std::vector<float>& buffer, const SoundRecipe::Filter& f, int sampleRate) {
    if (f.type == SoundRecipe::FilterType::None || buffer.empty()) return;
    // A cutoffEnd that is not positive means no sweep, so both ends are made equal and Sweep
    // returns the start.
    const float end = f.cutoffEnd > 0.0f ? f.cutoffEnd : f.cutoff;
    const float k = 1.0f / f.resonance;
    // The filter's memory. It runs through the whole layer without a reset, so the filter rings on
    // from one note into the next, and its sweep spans the layer rather than each note.
    float ic1 = 0.0f, ic2 = 0.0f;
    float g = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    const size_t n = buffer.size();
    for (size_t i = 0; i < n; ++i) {
        if (i % 32 == 0) {  // the coefficients change slowly: refresh them every 32 samples
            const float cutoff = Sweep(f.cutoff, end, static_cast<float>(i) / static_cast<float>(n), true);
            // The tangent maps the cutoff to the filter's gain: 1000 Hz at 22050 Hz gives about
            // 0.143. The cap keeps the angle below a quarter turn, where the tangent would run to
            // infinity.
            g = std::tan(3.14159265f * std::min(cutoff, sampleRate * 0.49f) / static_cast<float>(sampleRate));
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const float v0 = buffer[i];
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both memories are updated only after v1 and v2 are computed, since those need the values
        // of the previous sample.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (f.type) {
            case SoundRecipe::FilterType::LowPass:
                buffer[i] = v2;
                break;
            case SoundRecipe::FilterType::BandPass:
                buffer[i] = k * v1;
                break;  // unity gain at the centre
            case SoundRecipe::FilterType::HighPass:
                buffer[i] = v0 - k * v1 - v2;
                break;
            case SoundRecipe::FilterType::None:
                break;
        }
    }
}

}  // namespace

// Renders the layers one at a time into a shared buffer, filters each and adds it to the mix.
// Echo, volume and soft knee then act on the whole mix, and a loop's tail is folded last so that
// it already carries the echo. Nothing in the recipe changes, and noise streams start afresh from
// the seed, so repeated calls give the same samples.
AudioClipPtr SoundRecipe::Synthesize() const {
    const int rate = sampleRate;
    const float length = Length();
    const int total = std::max(1, static_cast<int>(std::lround(length * rate)));
    // A loop renders a little past its end and folds that tail over its head.
    const int fold = loop ? std::min(total / 4, static_cast<int>(std::lround(0.05f * rate))) : 0;
    // Includes the extra tail of a loop: one second at 44100 Hz takes 44100 + 2205 samples, and
    // the tail is removed at the end.
    std::vector<float> mix(static_cast<size_t>(total + fold), 0.0f);
    std::vector<float> buffer;

    for (size_t li = 0; li < layers.size(); ++li) {
        const Layer& layer = layers[li];
        const int begin = static_cast<int>(std::lround(layer.start * rate));
        // A layer starting past the end adds nothing. Skipping it also keeps the remaining room,
        // used below, positive.
        if (begin >= total + fold) continue;
        std::vector<Note> notes = layer.notes;
        if (notes.empty()) {
            // A layer without a length fills the loop's tail as well, so there is sound to blend
            // over the head.
            const float span = layer.duration > 0.0f
                                   ? layer.duration
                                   : static_cast<float>(total + fold - begin) / static_cast<float>(rate);
            notes.push_back({0.0f, span, layer.frequency,
                             layer.frequencyEnd > 0.0f ? layer.frequencyEnd : layer.frequency});
        }
        int span = 0;
        for (const Note& note : notes)
            span = std::max(span, static_cast<int>(std::lround((note.start + note.length) * rate)));
        // Notes reaching past the clip are cut here. This bound keeps the later writes to `mix`
        // inside it.
        span = std::min(span, total + fold - begin);
        buffer.assign(static_cast<size_t>(std::max(0, span)), 0.0f);

        Noise noise(seed, li);
        for (const Note& note : notes) {
            const int first = static_cast<int>(std::lround(note.start * rate));
            const int count = static_cast<int>(std::lround(note.length * rate));
            // Each note starts its wave at phase 0, whatever the note before it reached.
            float phase = 0.0f;
            float held = noise.Next();
            for (int i = 0; i < count && first + i < span; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(rate);
                float f = Sweep(note.frequency, note.frequencyEnd, t / note.length, layer.exponentialSweep);
                if (layer.vibrato.rate > 0.0f) {
                    const float at = note.start + t;
                    f *= 1.0f + layer.vibrato.depth * std::sin(kTwoPi * layer.vibrato.rate * at);
                }
                float value;
                if (layer.wave == Wave::Noise) {
                    if (f <= 0.0f) {
                        value = noise.Next();
                    } else {
                        // Sample-and-hold noise: a new value is drawn whenever the phase completes
                        // a cycle. At 5000 Hz in a 22050 Hz clip, a value is held for about 4.4
                        // samples.
                        phase += f / static_cast<float>(rate);
                        if (phase >= 1.0f) {
                            phase -= std::floor(phase);
                            held = noise.Next();
                        }
                        value = held;
                    }
                } else {
                    value = Oscillator(layer.wave, phase, layer.duty);
                    // The phase is accumulated step by step rather than computed from the time, so
                    // a sweep or vibrato bends the pitch without a jump in the wave.
                    phase += f / static_cast<float>(rate);
                    phase -= std::floor(phase);
                }
                // Added rather than assigned, because the notes of a chord overlap in the buffer.
                buffer[static_cast<size_t>(first + i)] +=
                    value * EnvelopeLevel(layer.envelope, t, note.length);
            }
        }

        FilterLayer(buffer, layer.filter, rate);
        for (size_t i = 0; i < buffer.size(); ++i) {
            float level = layer.volume;
            // The tremolo only lowers the level: it starts at full and dips to 1 - depth, so a
            // depth of 0.4 swings between 1 and 0.6.
            if (layer.tremolo.rate > 0.0f) {
                const float t = static_cast<float>(i) / static_cast<float>(rate);
                level *=
                    1.0f - layer.tremolo.depth * (0.5f - 0.5f * std::cos(kTwoPi * layer.tremolo.rate * t));
            }
            mix[static_cast<size_t>(begin) + i] += buffer[i] * level;
        }
    }

    if (echoDelay > 0.0f && echoFeedback > 0.0f) {
        const size_t delay = static_cast<size_t>(std::max(1L, std::lround(echoDelay * rate)));
        // Running forward in place makes the echo feed itself, since `mix[i - delay]` already
        // holds earlier echoes. With a feedback of 0.3 the repeats come back at 0.3, 0.09 and so
        // on. The clip is not lengthened for them.
        for (size_t i = delay; i < mix.size(); ++i) mix[i] += mix[i - delay] * echoFeedback;
    }
    // A soft knee above 0.8 instead of a hard clip: loud peaks round off
    // rather than crackle, and nothing leaves [-1, 1].
    for (float& s : mix) {
        // The curve meets the straight part at 0.8 with the same slope, so the knee adds no
        // corner. A value of 1.2 comes out at about 0.993.
        const float v = s * volume;
        const float a = std::abs(v);
        s = a <= 0.8f ? v : std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), v);
    }
    if (fold > 0) {
        for (int i = 0; i < fold; ++i) {
            // At i = 0 the head is entirely the first tail sample, the one that naturally follows
            // the clip's last, so the jump back to the start is continuous. The head's own sound
            // then takes over as `w` rises.
            const float w = static_cast<float>(i) / static_cast<float>(fold);
            mix[static_cast<size_t>(i)] =
                mix[static_cast<size_t>(i)] * w + mix[static_cast<size_t>(total + i)] * (1.0f - w);
        }
        mix.resize(static_cast<size_t>(total));
    }
    return std::make_shared<AudioClip>(name, std::move(mix), rate, 1);
}

}  // namespace Engine
