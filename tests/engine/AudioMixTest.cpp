// The mix the sound card hears: voices resampled and summed, voices in step
// heard once, and a limiter that keeps every sample under its ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace Engine;

namespace {

constexpr int kRate = 44100;

std::vector<float> Sine(float amplitude, float hz, int frames, int rate = kRate) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] = amplitude * std::sin(6.2831853f * hz * i / rate);
    return out;
}

float Peak(const std::vector<float>& stereo, size_t from = 0) {
    float peak = 0.0f;
    for (size_t i = from; i < stereo.size(); ++i) peak = std::max(peak, std::abs(stereo[i]));
    return peak;
}

AudioClipPtr Clip(std::vector<float> mono, int rate = 22050) {
    return std::make_shared<AudioClip>("clip", std::move(mono), rate);
}

VoiceInfo Voice(VoiceId id, AudioClipPtr clip, bool loop = false, float pitch = 1.0f) {
    VoiceInfo v;
    v.id = id;
    v.clip = std::move(clip);
    v.loop = loop;
    v.pitch = pitch;
    return v;
}

}  // namespace

// Clips keep 16-bit samples: each within half a step of what was made, and
// what lies beyond full scale (or is not a number) never wraps to the other side.
TEST(AudioClip, SamplesKeepTheirLevelAndClipAtFullScale) {
    const std::vector<std::pair<float, float>> cases = {
        {-3.0f, -1.0f}, {-1.0f, -1.0f}, {-0.25f, -0.25f}, {0.0f, 0.0f},
        {0.5f, 0.5f},   {1.0f, 1.0f},   {2.5f, 1.0f},     {std::nanf(""), 0.0f}};
    std::vector<float> made;
    for (const auto& c : cases) made.push_back(c.first);
    const AudioClip clip("levels", made, 22050);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(clip.sample(i), cases[i].second, 0.5f / AudioClip::kFullScale)
            << "made as " << cases[i].first;
}

TEST(Limiter, QuietPassesUnchangedAndLoudStaysUnderTheCeilingThenRecovers) {
    Limiter limiter(kRate, 0.8f);
    const int L = limiter.latency();
    ASSERT_GT(L, 0);

    // Quiet: the same signal, `L` frames late.
    std::vector<float> quiet = Sine(0.5f, 440.0f, kRate / 10);
    std::vector<float> heard = quiet;
    limiter.Process(heard.data(), kRate / 10);
    for (size_t i = 2 * L; i < heard.size(); ++i)
        ASSERT_FLOAT_EQ(heard[i], quiet[i - 2 * L]) << "frame " << i / 2;
    EXPECT_EQ(limiter.reducedFrames(), 0);

    // Loud, and a lone spike: never over the ceiling.
    for (std::vector<float> loud : {Sine(3.0f, 220.0f, kRate / 2), std::vector<float>(2000, 0.0f)}) {
        if (loud.size() == 2000) loud[1000] = loud[1001] = 10.0f;
        limiter.Process(loud.data(), static_cast<int>(loud.size() / 2));
        EXPECT_LE(Peak(loud), 0.8f);
    }
    EXPECT_LT(limiter.lowestGain(), 0.1f);

    // A second of quiet later the gain is back: the quiet sine at its level.
    std::vector<float> after = Sine(0.5f, 440.0f, kRate);
    limiter.Process(after.data(), kRate);
    EXPECT_NEAR(Peak(after, after.size() / 2), 0.5f, 0.01f);
}

TEST(Mixer, VoicesPlayAtTheirPitchLoopPauseAndInStepCopiesAreHeardOnce) {
    // A tenth of a second of a constant level at 22050 Hz.
    const AudioClipPtr level = Clip(std::vector<float>(2205, 0.5f));
    const float one = 0.5f * Mixer::BUS_GAIN;
    std::vector<float> out(2 * 441);  // 10 ms

    Mixer mixer(kRate);
    mixer.StartVoice(Voice(1, level, false, 2.0f));
    for (int i = 0; i < 4; ++i) mixer.Render(out.data(), 441);  // 40 ms: 80 ms of the clip at pitch 2
    EXPECT_NEAR(out[2 * 440], one, 1e-4f);
    mixer.Render(out.data(), 441);
    mixer.Render(out.data(), 441);
    EXPECT_NEAR(out[2 * 440], 0.0f, 1e-6f) << "it ended after 50 ms at pitch 2";
    mixer.StopVoice(1, true);

    mixer.StartVoice(Voice(2, level, true));
    for (int i = 0; i < 30; ++i) mixer.Render(out.data(), 441);
    EXPECT_NEAR(out[2 * 440], one, 1e-4f) << "a loop goes round";
    mixer.PauseVoice(2, true);
    mixer.Render(out.data(), 441);
    EXPECT_NEAR(Peak(out, 2 * 100), 0.0f, 1e-6f);
    mixer.StopVoice(2, false);

    // Two copies started together are one sound; a copy well behind adds up.
    mixer.StartVoice(Voice(3, level, true));
    mixer.StartVoice(Voice(4, level, true));
    mixer.Render(out.data(), 441);
    mixer.Render(out.data(), 441);
    EXPECT_NEAR(out[2 * 440], one, 1e-4f);
    VoiceInfo late = Voice(5, level, true);
    late.startTime = 0.05f;
    mixer.StartVoice(late);
    mixer.Render(out.data(), 441);
    EXPECT_NEAR(out[2 * 440], 2.0f * one, 1e-4f);
    EXPECT_EQ(mixer.VoiceCount(), 3);
}

// The sum follows the voices, never where their clips sit in memory: the same
// three sounds on the same voices mix to the same samples, bit for bit,
// whichever of their clips lives at the lower address.
TEST(Mixer, TheMixDoesNotDependOnWhereTheClipsLive) {
    const std::vector<float> sounds[] = {Sine(0.3f, 440.0f, 4410, 22050), Sine(0.17f, 523.3f, 4410, 22050),
                                         Sine(0.11f, 659.3f, 4410, 22050)};
    auto mix = [&](bool reversed) {
        // One block holds the three clips, so their address order is known.
        auto pool = std::make_shared<std::array<AudioClip, 3>>(std::array<AudioClip, 3>{
            AudioClip("x", sounds[reversed ? 2 : 0], 22050), AudioClip("y", sounds[1], 22050),
            AudioClip("z", sounds[reversed ? 0 : 2], 22050)});
        Mixer mixer(kRate);
        for (size_t i = 0; i < 3; ++i)
            mixer.StartVoice(
                Voice(static_cast<VoiceId>(i + 1), AudioClipPtr(pool, &(*pool)[reversed ? 2 - i : i]), true));
        std::vector<float> out(2 * 4410);
        mixer.Render(out.data(), 4410);
        return out;
    };
    const std::vector<float> lowFirst = mix(false);
    const std::vector<float> highFirst = mix(true);
    ASSERT_GT(Peak(lowFirst), 0.1f);
    size_t differing = 0;
    for (size_t i = 0; i < lowFirst.size(); ++i) differing += lowFirst[i] != highFirst[i];
    EXPECT_EQ(differing, 0u);
}
