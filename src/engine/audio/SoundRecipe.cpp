/*
 * Turns a sound's content node into a checked SoundRecipe, ready for Synthesize to render. Parse
 * reads the fields of the whole sound, then hands each layer to ParseLayer, which passes its
 * nested blocks on to smaller parsers. The sample rate has to be read before the layers, because
 * their frequency limits derive from it. Optional lengths and sweep ends keep a negative value
 * when the content leaves them out, and later code tests for that sign. Once the layers are in,
 * Length() decides whether the sound has a usable duration.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "engine/resources/ContentNode.h"

namespace Engine {

namespace {

// Rejects a key outside `allowed`, so a misspelt field stops the load instead of silently leaving
// a default in place. The failure is raised on the field's own node, which points the message at
// that field. A parser that learns a new field must add it to its list here too.
void CheckFields(const ContentNode& node, std::initializer_list<const char*> allowed) {
    if (!node.IsObject()) node.FailType("object");
    for (const std::string& key : node.Keys()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) node[key].Fail("unknown field \"" + key + "\"");
    }
}

// Reads an optional number: a missing field and an explicit null both give `fallback`. The
// fallback is not range-checked, which lets callers pass -1 as a "not given" mark that the content
// itself cannot write when `min` is above it.
float Number(const ContentNode& node, const char* key, float fallback, float min, float max) {
    auto field = node.Find(key);
    if (!field || field->IsNull()) return fallback;
    const float value = field->As<float>();
    // Written as a negated "inside the range" test so that NaN, which fails both comparisons, is
    // refused as well.
    if (!(value >= min && value <= max)) {
        std::ostringstream what;
        what << key << " must be between " << min << " and " << max << ", not " << value;
        field->Fail(what.str());
    }
    return value;
}

SoundRecipe::Wave ParseWave(const ContentNode& node) {
    using W = SoundRecipe::Wave;
    return node.AsEnum<W>([](std::string_view name) -> std::optional<W> {
        if (name == "sine") return W::Sine;
        if (name == "square") return W::Square;
        if (name == "saw") return W::Saw;
        if (name == "triangle") return W::Triangle;
        if (name == "noise") return W::Noise;
        return std::nullopt;
    });
}

// The struct's own initializers serve as fallbacks, so a block that names only "attack" keeps the
// default decay, sustain and release.
SoundRecipe::Envelope ParseEnvelope(const ContentNode& node) {
    CheckFields(node, {"attack", "decay", "sustain", "release"});
    SoundRecipe::Envelope e;
    e.attack = Number(node, "attack", e.attack, 0.0f, 30.0f);
    e.decay = Number(node, "decay", e.decay, 0.0f, 30.0f);
    e.sustain = Number(node, "sustain", e.sustain, 0.0f, 1.0f);
    e.release = Number(node, "release", e.release, 0.0f, 30.0f);
    return e;
}

SoundRecipe::Filter ParseFilter(const ContentNode& node, int sampleRate) {
    CheckFields(node, {"type", "cutoff", "cutoffEnd", "resonance"});
    using F = SoundRecipe::FilterType;
    SoundRecipe::Filter f;
    f.type = node.GetEnum<F>("type", [](std::string_view name) -> std::optional<F> {
        if (name == "lowpass") return F::LowPass;
        if (name == "highpass") return F::HighPass;
        if (name == "bandpass") return F::BandPass;
        return std::nullopt;
    });
    // Stays a little under half the sample rate, where the filter's tangent would grow without
    // bound. At 22050 Hz the highest cutoff accepted is 10804.5 Hz.
    const float nyquist = sampleRate * 0.49f;
    f.cutoff = Number(node, "cutoff", f.cutoff, 10.0f, nyquist);
    f.cutoffEnd = Number(node, "cutoffEnd", f.cutoffEnd, 10.0f, nyquist);
    f.resonance = Number(node, "resonance", f.resonance, 0.1f, 20.0f);
    return f;
}

// `maxDepth` caps the depth. With the 1.0 both callers pass, a vibrato cannot push the frequency
// below zero, nor a tremolo the level.
SoundRecipe::Modulation ParseModulation(const ContentNode& node, float maxDepth) {
    CheckFields(node, {"rate", "depth"});
    SoundRecipe::Modulation m;
    m.rate = Number(node, "rate", 0.0f, 0.0f, 100.0f);
    m.depth = Number(node, "depth", 0.0f, 0.0f, maxDepth);
    return m;
}

// "C5 E5 G5*2 - C4+E4+G4": notes one step each ("*n" holds for n steps,
// "-" rests, "+" sounds notes together).
std::vector<SoundRecipe::Note> ParseNotes(const ContentNode& node, float step, float gate, int repeat,
                                          float sweepRatio, float& length) {
    std::vector<SoundRecipe::Note> notes;
    // The text is split into (chord, hold) steps first and turned into notes afterwards, so a
    // repeat replays the parsed steps rather than the text. Words are separated by any run of
    // whitespace.
    std::istringstream words(node.ExpectString());
    std::string word;
    float at = 0.0f;
    std::vector<std::pair<std::string, int>> steps;
    while (words >> word) {
        int hold = 1;
        // Splits off the hold: "E5*2" becomes "E5" with hold 2, and "-*3" rests for three steps.
        // At most three digits are accepted, so std::stoi cannot overflow and a hold lies between
        // 1 and 999.
        if (auto star = word.find('*'); star != std::string::npos) {
            const std::string count = word.substr(star + 1);
            if (count.empty() || !std::all_of(count.begin(), count.end(), ::isdigit) || count.size() > 3 ||
                std::stoi(count) < 1)
                node.Fail("bad hold \"" + word + "\": write a note, '*' and a whole number of steps");
            hold = std::stoi(count);
            word = word.substr(0, star);
        }
        steps.emplace_back(word, hold);
    }
    if (steps.empty()) node.Fail("no notes");
    for (int r = 0; r < repeat; ++r)
        for (const auto& [chord, hold] : steps) {
            // The gate shortens the sounding part but not the time the step takes. With step 0.125
            // and gate 0.9, "E5*2" takes 0.25 s and sounds for 0.225 s of it.
            const float span = step * static_cast<float>(hold);
            if (chord != "-") {
                std::istringstream parts(chord);
                std::string name;
                // The notes of a chord share one start and one length; the renderer adds them
                // together.
                while (std::getline(parts, name, '+')) {
                    const float f = NoteFrequency(name);
                    if (f <= 0.0f)
                        node.Fail("\"" + name + "\" is not a note (write e.g. A4, C#5, Bb3 or - for a rest)");
                    // The sweep is carried over as a ratio, so each note glides by the same
                    // musical interval: with a ratio of 2, A4 ends at 880 Hz and A5 at 1760 Hz.
                    notes.push_back({at, span * gate, f, f * sweepRatio});
                }
            }
            // Rests advance the clock too, and it runs on through the repeats, so the length
            // returned below includes trailing rests.
            at += span;
        }
    length = at;
    return notes;
}

// The wave is read first because the frequency rules depend on it: a noise layer may have
// frequency 0, meaning white noise, while the other waves need at least 1 Hz and default to 440.
SoundRecipe::Layer ParseLayer(const ContentNode& node, int sampleRate) {
    CheckFields(node, {"wave", "freq", "freqEnd", "sweep", "duty", "start", "duration", "volume", "envelope",
                       "filter", "vibrato", "tremolo", "notes", "step", "gate", "repeat"});
    SoundRecipe::Layer layer;
    layer.wave = ParseWave(node["wave"]);
    const float nyquist = sampleRate * 0.49f;
    const bool noise = layer.wave == SoundRecipe::Wave::Noise;
    layer.frequency = Number(node, "freq", noise ? 0.0f : 440.0f, noise ? 0.0f : 1.0f, nyquist);
    layer.frequencyEnd = Number(node, "freqEnd", -1.0f, noise ? 0.0f : 1.0f, nyquist);
    if (auto sweep = node.Find("sweep")) {
        const std::string& kind = sweep->ExpectString();
        if (kind != "exp" && kind != "linear")
            sweep->Fail("sweep is \"exp\" or \"linear\", not \"" + kind + "\"");
        layer.exponentialSweep = kind == "exp";
    }
    layer.duty = Number(node, "duty", 0.5f, 0.01f, 0.99f);
    layer.start = Number(node, "start", 0.0f, 0.0f, 60.0f);
    // Without a duration the value stays -1, and the layer runs to the end of the clip when
    // rendered.
    layer.duration = Number(node, "duration", -1.0f, 0.001f, 60.0f);
    layer.volume = Number(node, "volume", 1.0f, 0.0f, 4.0f);
    if (auto e = node.Find("envelope")) layer.envelope = ParseEnvelope(*e);
    if (auto f = node.Find("filter")) layer.filter = ParseFilter(*f, sampleRate);
    if (auto v = node.Find("vibrato")) layer.vibrato = ParseModulation(*v, 1.0f);
    if (auto t = node.Find("tremolo")) layer.tremolo = ParseModulation(*t, 1.0f);
    if (auto n = node.Find("notes")) {
        if (noise) n->Fail("a noise layer has no notes");
        if (node.Has("duration")) node["duration"].Fail("a layer of notes takes its length from its steps");
        const float step = Number(node, "step", 0.125f, 0.01f, 10.0f);
        const float gate = Number(node, "gate", 0.9f, 0.05f, 1.0f);
        // The cast drops a fraction, so a repeat of 2.5 plays twice.
        const int repeat = static_cast<int>(Number(node, "repeat", 1.0f, 1.0f, 64.0f));
        // In a layer of notes, "freq" and "freqEnd" give only the interval of the glide, not a
        // pitch: 440 and 220 make each note fall by an octave. The division is sound because a
        // layer that is not noise has a frequency of at least 1.
        const float ratio = layer.frequencyEnd > 0.0f ? layer.frequencyEnd / layer.frequency : 1.0f;
        layer.notes = ParseNotes(*n, step, gate, repeat, ratio, layer.notesLength);
    } else {
        // These fields act only through notes, so without notes they are refused rather than
        // ignored.
        for (const char* key : {"step", "gate", "repeat"})
            if (node.Has(key)) node[key].Fail(std::string(key) + " needs notes");
    }
    return layer;
}

}  // namespace

// Counts semitones as MIDI does, with A4 as number 69 at 440 Hz. "C#5" gives (5 + 1) * 12 + 1 =
// 73, four semitones above A4, or about 554.4 Hz. The letter may be in either case, but a flat is
// a lowercase 'b'.
float NoteFrequency(const std::string& note) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return -1.0f;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return -1.0f;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        // May go below zero, which carries into the octave beneath: "Cb4" gives 60 - 1 = 59, the
        // same pitch as "B3".
        --semitone;
        ++i;
    }
    // Exactly one digit must remain. The size is compared first, so "C#" is refused before a
    // character past its end is read.
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return -1.0f;
    const int octave = note[i] - '0';
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

SoundRecipe SoundRecipe::Parse(const ContentNode& node, std::string name) {
    CheckFields(node, {"sampleRate", "duration", "volume", "seed", "loop", "echo", "layers"});
    SoundRecipe r;
    r.name = std::move(name);
    r.sampleRate = static_cast<int>(Number(node, "sampleRate", 22050.0f, 8000.0f, 48000.0f));
    r.duration = Number(node, "duration", -1.0f, 0.001f, 60.0f);
    r.volume = Number(node, "volume", 1.0f, 0.0f, 4.0f);
    r.seed = static_cast<uint32_t>(node.Optional<int64_t>("seed", 1));
    r.loop = node.Optional<bool>("loop", false);
    if (auto echo = node.Find("echo")) {
        CheckFields(*echo, {"delay", "feedback"});
        // An echo block without a delay leaves it at 0, and Synthesize then adds no echo.
        r.echoDelay = Number(*echo, "delay", 0.0f, 0.001f, 2.0f);
        r.echoFeedback = Number(*echo, "feedback", 0.3f, 0.0f, 0.9f);
    }
    const ContentNode layers = node["layers"];
    layers.ExpectArray();
    if (layers.size() == 0) layers.Fail("a sound needs at least one layer");
    for (const ContentNode& layer : layers.Elements()) r.layers.push_back(ParseLayer(layer, r.sampleRate));
    // These checks must follow the layers, since Length() may take its answer from them. The upper
    // limit matters even though single durations stop at 60 s: a layer starting at 30 s and
    // lasting 40 s ends at 70 s.
    if (r.Length() <= 0.0f) node.Fail("give the sound a duration, or one of its layers a duration or notes");
    if (r.Length() > 60.0f)
        node.Fail("the sound would last " + std::to_string(r.Length()) + " s; 60 s at most");
    return r;
}

// An explicit duration wins, even if it cuts layers short. Otherwise the latest end counts: layers
// ending at 0.8 s and at 0.5 + 1.0 s give 1.5 s. The result is 0 when no layer has a length, which
// Parse rejects.
float SoundRecipe::Length() const {
    if (duration > 0.0f) return duration;
    float end = 0.0f;
    for (const Layer& layer : layers) {
        float length = layer.duration > 0.0f ? layer.duration : layer.notesLength;
        // A layer without a length of its own runs to the end the others give.
        if (length > 0.0f) end = std::max(end, layer.start + length);
    }
    return end;
}

}  // namespace Engine
