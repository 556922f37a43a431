#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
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
    return std::make_shared<AudioClip>("tone", std::vector<float>(static_cast<size_t>(seconds * 22050), 0.1f), 22050);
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

// SDL's dummy driver opens like a sound card without one, so the mixer path
// runs for real: voices start, pause, seek, change pitch and stop on channels.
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
