#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class ContentNode;

// How one sound is made: layers of oscillators with envelopes, sweeps and
// filters, mixed into a mono clip. Written as small JSON files under
// content/sounds/ (the format is described in content/sounds/README.md).
struct SoundRecipe {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    enum class FilterType { None, LowPass, HighPass, BandPass };

    struct Envelope {
        float attack = 0.005f;  // seconds to full level
        float decay = 0.0f;     // seconds from full level to the sustain level
        float sustain = 1.0f;   // level 0..1 held until the release
        float release = 0.02f;  // seconds to silence, at the end of the note
    };
    struct Filter {
        FilterType type = FilterType::None;
        float cutoff = 1000.0f;    // Hz at the layer's start
        float cutoffEnd = -1.0f;   // Hz at its end (negative: no sweep)
        float resonance = 0.707f;  // Q
    };
    struct Modulation {
        float rate = 0.0f;   // Hz
        float depth = 0.0f;  // vibrato: fraction of the frequency; tremolo: fraction of the level
    };
    // One sounding of the layer's oscillator.
    struct Note {
        float start = 0.0f;   // seconds from the layer's start
        float length = 0.0f;  // seconds, release included
        float frequency = 0.0f;
        float frequencyEnd = 0.0f;
    };
    struct Layer {
        Wave wave = Wave::Sine;
        float frequency = 440.0f;    // Hz; for noise, a sample-and-hold rate (0: white)
        float frequencyEnd = -1.0f;  // Hz at the end of each note (negative: no sweep)
        bool exponentialSweep = true;
        float duty = 0.5f;       // square: fraction of the period spent high
        float start = 0.0f;      // seconds into the clip
        float duration = -1.0f;  // seconds (negative: to the end of the clip)
        float volume = 1.0f;
        Envelope envelope;
        Filter filter;
        Modulation vibrato;
        Modulation tremolo;
        // A melody instead of one note: filled from "notes", one step each.
        std::vector<Note> notes;
        float notesLength = 0.0f;  // seconds of all the steps, trailing rests included
    };

    std::string name;
    int sampleRate = 22050;
    float duration = -1.0f;  // seconds (negative: until the last layer ends)
    float volume = 1.0f;
    uint32_t seed = 1;          // of the noise; the same seed gives the same clip
    bool loop = false;          // made to loop seamlessly: the tail is folded into the head
    float echoDelay = 0.0f;     // seconds
    float echoFeedback = 0.0f;  // 0..0.9
    std::vector<Layer> layers;

    // Reads a recipe. Every mistake (unknown field, wrong type, bad note, out
    // of range) throws ContentError with the file, line and column.
    static SoundRecipe Parse(const ContentNode& node, std::string name);
    // The clip's length in seconds.
    float Length() const;
    // Renders the clip.
    AudioClipPtr Synthesize() const;
};

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; negative
// for a name that is not a note.
float NoteFrequency(const std::string& note);

}  // namespace Engine
