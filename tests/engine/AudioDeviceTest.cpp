#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old.empty())
            unsetenv(_name);
        else
            setenv(_name, _old.c_str(), 1);
    }

private:
    const char* _name;
    std::string _old;
};

AudioClipPtr Tone(float seconds) {
    return std::make_shared<AudioClip>("tone", std::vector<float>(static_cast<size_t>(seconds * 22050), 0.1f),
                                       22050);
}
}  // namespace

TEST(AudioDevice, WithoutADeviceStaysOnRecordingWithOneLogLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    TestWorld tw;
    auto& audio = tw.world.GetSystem<AudioSystem>();
    Log::Capture log;
    EXPECT_FALSE(audio.OpenDevice());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("no sound device"), std::string::npos) << log.lines()[0].text;
    ASSERT_NE(audio.recording(), nullptr);

    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->PlayOneShot(Tone(0.1f));
    EXPECT_EQ(audio.recording()->CountPlays("tone"), 1) << "sounds are still recorded";
}

// SDL's dummy driver opens like a sound card without one, so the device path
// runs for real: voices start, pause, seek, change pitch and stop in the mix.
TEST(AudioDevice, DummyDriverPlaysThroughTheMixerAndHandsVoicesOver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TestWorld tw;
    auto& audio = tw.world.GetSystem<AudioSystem>();
    auto* source = GameObject::Create("Player")->AddComponent<AudioSource>();
    source->SetClip(Tone(1.0f));
    source->SetLoop(true);
    source->Play();
    tw.Run(0.25);
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_STREQ(audio.backend().name(), "sdl2_mixer");
    EXPECT_EQ(audio.recording(), nullptr);
    EXPECT_TRUE(source->isPlaying()) << "the loop carries over to the device";
    EXPECT_NEAR(source->time(), 0.25f, 0.02f);

    source->PlayOneShot(Tone(0.05f), 0.5f);
    source->Pause();
    source->UnPause();
    source->SetPitch(1.5f);
    source->SetTime(0.5f);
    source->SetVolume(0.2f);
    tw.Run(0.2);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0);

    audio.SetBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_NE(audio.recording(), nullptr);
}

// SDL's disk driver writes the mixed output to a file: what the player would
// hear. A half-volume 440 Hz tone must come out at that pitch and at that
// level through the mix bus, below the limiter's ceiling.
TEST(AudioDevice, DiskDriverCarriesTheToneAtItsPitchAndVolume) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("formdash-mix-" + std::to_string(::getpid()) + ".raw"))
            .string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
    {
        TestWorld tw;
        auto& audio = tw.world.GetSystem<AudioSystem>();
        ASSERT_TRUE(audio.OpenDevice());
        std::vector<float> samples(22050);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(6.2831853f * 440.0f * i / 22050.0f);
        auto* source = GameObject::Create("Tone")->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<AudioClip>("tone", std::move(samples), 22050));
        source->SetVolume(0.5f);
        source->SetLoop(true);
        source->Play();
        // The disk driver consumes the mix in real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        audio.SetBackend(std::make_unique<RecordingAudioBackend>());  // closes the device
    }
    // We asked the device for 16-bit stereo at 44100 Hz; keep the left channel.
    std::vector<int16_t> frames;
    {
        std::ifstream in(file, std::ios::binary);
        int16_t pair[2];
        while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) frames.push_back(pair[0]);
    }
    std::filesystem::remove(file);
    // Skip the start, where the device may have mixed silence before the tone.
    std::vector<int16_t> sound;
    for (int16_t s : frames)
        if (!sound.empty() || std::abs(s) > 500) sound.push_back(s);
    ASSERT_GT(sound.size(), 4410u) << "at least a tenth of a second of tone came out";
    double sum = 0;
    int crossings = 0;
    for (size_t i = 1; i < sound.size(); ++i) {
        sum += double(sound[i]) * sound[i];
        crossings += (sound[i - 1] < 0) != (sound[i] < 0);
    }
    const double rms = std::sqrt(sum / sound.size()) / 32768.0;
    EXPECT_NEAR(rms, 0.5 * Mixer::BUS_GAIN / std::sqrt(2.0), 0.03) << "half volume of a full-scale sine";
    const double hz = crossings / 2.0 / (sound.size() / 44100.0);
    EXPECT_NEAR(hz, 440.0, 10.0);
}
