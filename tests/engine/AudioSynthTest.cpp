/*
 * Turns recipes written as JSON into clips and measures the resulting samples: peak, length, zero
 * crossings and loudness. Most tests parse a short recipe from a string and synthesise it
 * directly, while the first and last go through the lookup by name, which reads recipe files under
 * the content root and remembers its results. That lookup and the content root are shared by the
 * whole process, so the tests that use them clear the clips first, and the one that changes the
 * root puts it back. Broken recipes throw when parsed directly, but give a null clip and a log
 * line when fetched by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "TestWorld.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"

using namespace Engine;

namespace {
// The file name matters only for errors, whose messages begin with it, as in "bad.json:2:".
// Parsing throws ContentError on a bad recipe, before anything is synthesised.
SoundRecipe Recipe(const std::string& text, const std::string& file = "test.json") {
    return SoundRecipe::Parse(ContentDocument::Parse(text, file)->Root(), "test");
}

// Returns the largest distance from zero, on a scale where 1.0 is full level; an empty clip gives
// 0.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (size_t i = 0; i < clip.pcm().size(); ++i) peak = std::max(peak, std::abs(clip.sample(i)));
    return peak;
}
}  // namespace

// Every clip the game asks for by name has a recipe that makes a clip that is
// neither silent nor clipped to a square wall.
TEST(AudioSynth, EveryGameSoundSynthesises) {
    // Capturing starts before the clips are cleared, so a complaint from any load below is counted
    // at the end.
    Log::Capture log;
    AudioClips::Clear();
    const char* required[] = {"start",
                              "win",
                              "spin",
                              "click_animal",
                              "confetti",
                              "click_boost",
                              "level_up",
                              "button",
                              "obstacle_block",
                              "obstacle_destroy",
                              "button_feed",
                              "transition_pop",
                              "transition_heavy",
                              "transition_wings",
                              "transition_splash",
                              "unlock",
                              "whoosh",
                              "splash",
                              "crash",
                              "coins",
                              "surface_land",
                              "surface_water",
                              "surface_snow",
                              "surface_sand",
                              "surface_wood",
                              "surface_climb",
                              "surface_air",
                              "music_race",
                              "music_zoo",
                              "music_boot"};
    for (const char* name : required) {
        AudioClipPtr clip = AudioClips::Get(name);
        // Has to be fatal, as the clip is dereferenced on the next line.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.01f) << name;
        const float peak = Peak(*clip);
        EXPECT_GT(peak, 0.05f) << name << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << name;
    }
    // LoadAll counts the clips that could be made and Names lists the recipes found, so the
    // numbers differ as soon as one recipe fails, even one not in the list above.
    EXPECT_EQ(AudioClips::LoadAll(), static_cast<int>(AudioClips::Names().size()))
        << "no broken recipe in content";
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    // Compares pointers: both calls must hand out the same clip, not two equal ones.
    EXPECT_EQ(AudioClips::Get("win"), AudioClips::Get("win")) << "cached";
}

TEST(AudioSynth, SameRecipeSameSamplesAndTheSeedMatters) {
    const std::string noise = R"({"seed": SEED, "duration": 0.2, "layers": [{"wave": "noise"}]})";
    // SEED is a placeholder that is replaced before parsing; 4 is its length. The lambda returns
    // by value, so the samples are copied out before the temporary clip is gone.
    auto with = [&](const char* seed) {
        std::string text = noise;
        text.replace(text.find("SEED"), 4, seed);
        return Recipe(text).Synthesize()->pcm();
    };
    EXPECT_EQ(with("3"), with("3"));
    EXPECT_NE(with("3"), with("4"));
}

// The recipe's own duration wins over its layers; without one, the layer that ends last decides.
TEST(AudioSynth, LengthComesFromTheRecipeTheLayersOrTheNotes) {
    struct Case {
        const char* text;
        float seconds;
    };
    // By case: 0.5 overrides the layer's 2 seconds; a start of 0.25 plus 0.5 gives 0.75; one note,
    // one rest and a note held for two steps make 4 steps, times 0.1 seconds, times 2 repeats, is
    // 0.8; and a noise layer with no length of its own fits the 1 second set by its neighbour.
    const Case cases[] = {
        {R"({"duration": 0.5, "layers": [{"wave": "sine", "duration": 2}]})", 0.5f},
        {R"({"layers": [{"wave": "sine", "start": 0.25, "duration": 0.5}]})", 0.75f},
        {R"({"layers": [{"wave": "square", "notes": "C4 - E4*2", "step": 0.1, "repeat": 2}]})",
         0.8f},  // trailing steps count,
        {R"({"sampleRate": 8000, "layers": [{"wave": "saw", "duration": 1}, {"wave": "noise"}]})", 1.0f},
    };
    for (const Case& c : cases) {
        AudioClipPtr clip = Recipe(c.text).Synthesize();
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3f) << c.text;
    }
}

TEST(AudioSynth, OscillatorsSoundAtTheirPitch) {
    // Zero crossings of a plain 440 Hz tone over one second: two per period.
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        // Zero attack and release keep fades away from both ends of the tone.
        const std::string text = std::string(R"({"duration": 1, "layers": [{"wave": ")") + wave +
                                 R"(", "freq": 440, "envelope": {"attack": 0, "release": 0}}]})";
        AudioClipPtr clip = Recipe(text).Synthesize();
        int crossings = 0;
        const auto& d = clip->pcm();
        // Zero counts as positive, so a wave that passes exactly through zero is counted once, not
        // twice.
        for (size_t i = 1; i < d.size(); ++i) crossings += (d[i - 1] < 0) != (d[i] < 0);
        // 440 periods with two crossings each make 880; the margin of 4 allows for what happens at
        // the ends.
        EXPECT_NEAR(crossings, 880, 4) << wave;
    }
    EXPECT_NEAR(NoteFrequency("A4"), 440.0f, 1e-3f);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) is about 261.63.
    EXPECT_NEAR(NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(NoteFrequency("C#5"), NoteFrequency("Db5"), 1e-3f);
    // A negative frequency is the answer for a name that is not a note.
    EXPECT_LT(NoteFrequency("H2"), 0.0f);
}

TEST(AudioSynth, LoopingClipJoinsItsEndToItsStart) {
    AudioClipPtr clip = Recipe(R"({"loop": true, "duration": 0.5, "layers": [{"wave": "sine", "freq": 333,
                  "envelope": {"attack": 0, "release": 0}}]})")
                            .Synthesize();
    // Across the seam the wave moves no more than between any two neighbours.
    const float step = 2.0f * 3.14159f * 333.0f / 22050.0f * 1.05f;
    // The steepest change of a full-level 333 Hz sine between two samples at 22050 Hz is about
    // 0.0949; with five percent to spare the limit is about 0.0996.
    EXPECT_LT(std::abs(clip->sample(0) - clip->sample(clip->pcm().size() - 1)), step);
    // Joining the ends must not shorten the clip, or loops would drift from their stated length.
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
}

TEST(AudioSynth, FiltersTakeOutWhatTheyShould) {
    // The filter text is spliced into the open layer object, so it has to begin with a comma. The
    // seed is fixed, so every call starts from the same noise and only the filter makes a
    // difference.
    auto rms = [](const std::string& filter) {
        AudioClipPtr clip = Recipe(R"({"duration": 0.5, "seed": 2, "layers": [{"wave": "noise",
                               "envelope": {"attack": 0, "release": 0})" +
                                   filter + "}]}")
                                .Synthesize();
        double sum = 0;
        for (size_t i = 0; i < clip->pcm().size(); ++i) sum += double(clip->sample(i)) * clip->sample(i);
        return std::sqrt(sum / clip->pcm().size());
    };
    const double white = rms("");
    // As a guide, a perfect cut at 200 Hz would keep 200 of the 11025 Hz that 22050 samples a
    // second can carry: 1.8% of the power, or about 13% of the rms. The limit of 30% leaves room
    // for a gentler slope.
    EXPECT_LT(rms(R"(, "filter": {"type": "lowpass", "cutoff": 200})"), white * 0.3);
    // Likewise, 1025 of 11025 Hz is about 30% of the rms, against a limit of 50%.
    EXPECT_LT(rms(R"(, "filter": {"type": "highpass", "cutoff": 10000})"), white * 0.5);
    EXPECT_LT(rms(R"(, "filter": {"type": "bandpass", "cutoff": 1000, "resonance": 4})"), white * 0.3);
}

TEST(AudioSynth, BrokenRecipesSayWhatAndWhere) {
    struct Case {
        const char* text;
        const char* where;  // "line:col"
        const char* what;
    };
    // The expected places stop after the line number, so the column may change freely. The line
    // breaks inside the texts are there to put each mistake on a known line.
    const Case cases[] = {
        {"{\"layers\": [\n  {\"wave\": \"sine\", \"duraton\": 1}\n]}",
         "bad.json:2:", "unknown field \"duraton\""},
        {"{\"duration\": 1, \"layers\": [\n  {\"wave\": \"sinus\"}\n]}", "bad.json:2:", "sinus"},
        {"{\"layers\": [\n  {\"wave\": \"square\",\n   \"notes\": \"C4 X9 E4\"}]}",
         "bad.json:3:", "\"X9\" is not a note"},
        {"{\"layers\": [\n  {\"wave\": \"sine\", \"duration\": -1}]}",
         "bad.json:2:", "duration must be between"},
        {"{\"layers\": []}", "bad.json:1:", "at least one layer"},
        {"{\"layers\": [{\"wave\": \"sine\"}]}", "bad.json:1:", "give the sound a duration"},
        {"{\"layers\": [\n  {\"wave\": \"sine\", \"duration\": \"long\"}]}", "bad.json:2:", "expected"},
        {"{\"layers\": [\n  {\"wave\": \"sine\",, }]}", "bad.json:2:", ""},
    };
    for (const Case& c : cases) {
        try {
            Recipe(c.text, "bad.json");
            // Reached only if parsing did not throw. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            EXPECT_NE(message.find(c.what), std::string::npos) << message;
        }
    }
}

TEST(AudioSynth, MissingOrBrokenClipsAreNullAndLoggedOnce) {
    TestWorld tw;
    // The process id keeps test runs at the same time out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("formdash-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sounds");
    std::ofstream(root / "sounds" / "broken.json")
        << "{\n  \"layers\": [{\"wave\": \"sine\", \"freq\": \"high\"}]\n}\n";
    std::ofstream(root / "sounds" / "ok.json") << R"({"duration": 0.1, "layers": [{"wave": "sine"}]})";
    Resources::SetContentRoot(root);
    // Drops clips made under the previous root; a cached "button" would otherwise still be found
    // below.
    AudioClips::Clear();
    {
        Log::Capture log;
        EXPECT_EQ(AudioClips::Get("broken"), nullptr);
        EXPECT_EQ(AudioClips::Get("broken"), nullptr);
        EXPECT_EQ(AudioClips::Get("nothing"), nullptr);
        EXPECT_EQ(AudioClips::Get("nothing"), nullptr);
        EXPECT_EQ(AudioClips::Get("button"), nullptr) << "not in this root";
        // The one error is for the broken recipe, the two warnings are for "nothing" and "button",
        // which have no file here. The repeated calls add no line.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
        EXPECT_TRUE(log.Contains("broken.json:2:"));
        EXPECT_TRUE(log.Contains("nothing"));
        // A broken recipe is still listed by name, but LoadAll counts only the one that works.
        EXPECT_EQ(AudioClips::Names(), (std::vector<std::string>{"broken", "ok"}));
        EXPECT_EQ(AudioClips::LoadAll(), 1);
    }
    // An empty path brings back the game's own content, where "button" exists. No Clear comes
    // between, so the lookup itself must forget the earlier failure.
    Resources::SetContentRoot({});
    EXPECT_NE(AudioClips::Get("button"), nullptr) << "a failure under another root is not remembered here";
    AudioClips::Clear();
    std::filesystem::remove_all(root);
}
