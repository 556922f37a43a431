// What a player hears: a minute of the shipped game, from the start screen
// through a race, its finish and the next level's start, with every voice
// mixed as the sound card's backend mixes it (the same Mixer, at 44.1 kHz,
// pulled one frame's worth of samples per frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "ShippedGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "game/shell/Autopilot.h"

namespace {

double Decibels(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

}  // namespace

TEST(Mix, AMinuteOfRacingPeaksUnderMinusOneDecibelWithoutClippingOrALimiterAtWork) {
    constexpr int kRate = 44100;
    constexpr int kFramesPerTick = kRate / 60;
    ShippedGame::Options options;
    options.startLevel = 4;  // land, water and a switch or two
    ShippedGame game(options);
    ASSERT_TRUE(game.ReachStartScreen());
    auto mixer = std::make_unique<Engine::Mixer>(kRate);
    Engine::Mixer& mix = *mixer;
    game.world().GetSystem<Engine::AudioSystem>().SetBackend(std::move(mixer));
    Engine::GameObject* pilot = Engine::GameObject::Create("Autopilot");
    Engine::DontDestroyOnLoad(pilot);
    pilot->AddComponent<Autopilot>();

    std::vector<float> buffer(kFramesPerTick * 2);
    double peak = 0.0, energy = 0.0;
    int64_t clipped = 0, samples = 0;
    int mostVoices = 0;
    for (int tick = 0; tick < 60 * 60; ++tick) {
        game.Frame();
        mostVoices = std::max(mostVoices, mix.VoiceCount());
        mix.Render(buffer.data(), kFramesPerTick);
        for (float s : buffer) {
            // As the backend writes it to a 16-bit device.
            const long quantised = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
            clipped += std::abs(quantised) >= 32767;
            peak = std::max(peak, std::abs(quantised) / 32767.0);
            energy += static_cast<double>(s) * s;
            ++samples;
        }
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples));
    RecordProperty("peak_dbfs", std::to_string(Decibels(peak)));
    RecordProperty("rms_dbfs", std::to_string(Decibels(rms)));
    std::printf(
        "mix: peak %.2f dBFS, RMS %.2f dBFS, limited %.2f %% of frames (lowest gain %.2f dB), up to %d "
        "voices\n",
        Decibels(peak), Decibels(rms), 100.0 * mix.limiter().reducedFrames() / (samples / 2.0),
        Decibels(mix.limiter().lowestGain()), mostVoices);
    EXPECT_LE(Decibels(peak), -1.0);
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(Decibels(rms), -30.0) << "the game should still be heard";
    // A balanced mix leaves the limiter for the rare pile-up of effects: it
    // must not be squashing the race all along.
    EXPECT_LT(mix.limiter().reducedFrames(), samples / 2 / 50)
        << "the limiter worked on more than 2 % of the minute";
    EXPECT_GT(Decibels(mix.limiter().lowestGain()), -6.0);
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
