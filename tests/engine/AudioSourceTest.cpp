/*
 * Drives an audio source inside a test world and checks what reaches the recording backend, so no
 * sound card is needed. A call on the source becomes an event in the recorder's log and a voice in
 * its list, and running the world moves those voices on until they loop or end. The tests
 * therefore follow one pattern: set up a clip, act, run for a chosen time, then compare the log
 * with what the source says of itself. An End event means a clip ran out, a Stop event that it was
 * cut short.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace Engine;
using Kind = AudioEvent::Kind;

namespace {
// At 1000 samples a second the length is easy to read: 0.5 seconds gives 500 samples. They are all
// zero because these tests look at timing and events, not at sound.
AudioClipPtr Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f),
                                       1000);
}

struct AudioSourceFixture : ::testing::Test {
    TestWorld tw;
    AudioSource* source = nullptr;
    AudioClipPtr loopClip = Clip("land_run", 1.0f);
    AudioClipPtr click = Clip("click", 0.1f);
    AudioClipPtr fanfare = Clip("fanfare", 0.5f);
    // Valid only while the recording backend is in use, since recording() is dereferenced without
    // a check.
    RecordingAudioBackend& rec() { return *tw.world.GetSystem<AudioSystem>().recording(); }
    void SetUp() override {
        source = GameObject::Create("Player")->AddComponent<AudioSource>();
        // Switched off so that a sound starts only where a test asks for it; the test of play on
        // awake turns it on again.
        source->playOnAwake = false;
    }
};
}  // namespace

TEST_F(AudioSourceFixture, PlayRecordsWhatWhereHowLoudAndWhen) {
    tw.Run(0.5);
    source->SetClip(loopClip);
    source->SetLoop(true);
    source->SetVolume(0.6f);
    source->Play();
    const AudioEvent* e = rec().LastPlay("land_run");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->source, "Player");
    EXPECT_FLOAT_EQ(e->volume, 0.6f);
    EXPECT_TRUE(e->loop);
    EXPECT_FALSE(e->oneShot);
    EXPECT_NEAR(e->gameTime, 0.5, 1e-6);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 seconds into a 1 second loop is two full rounds and a half, hence the 0.5 expected
    // below.
    tw.Run(2.5);
    EXPECT_TRUE(source->isPlaying()) << "a loop goes on";
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    EXPECT_TRUE(rec().Events(Kind::End).empty());
}

TEST_F(AudioSourceFixture, NonLoopingClipEndsByItself) {
    source->SetClip(fanfare);
    source->Play();
    // The clip lasts 0.5 seconds, so the checks sit on both sides of its end, at 0.45 and 0.55.
    tw.Run(0.45);
    EXPECT_TRUE(source->isPlaying());
    tw.Run(0.1);
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(rec().Events(Kind::End, "fanfare").size(), 1u);
    EXPECT_TRUE(rec().ActiveVoices().empty());
}

TEST_F(AudioSourceFixture, OneShotsOverlapAndStopCutsThemAll) {
    source->SetVolume(0.5f);
    source->PlayOneShot(click, 1.0f);
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(fanfare);
    EXPECT_EQ(rec().CountPlays("click"), 2);
    const auto plays = rec().Events(Kind::Play, "click");
    // A one-shot's own scale is multiplied by the source's volume: 0.5 * 1.0 = 0.5 for the first
    // click and 0.5 * 0.5 = 0.25 for the second.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_TRUE(source->isPlaying());
    // After 0.2 seconds the 0.1 second clicks have run out, while the 0.5 second fanfare is left
    // for Stop to cut.
    tw.Run(0.2);
    EXPECT_EQ(rec().Events(Kind::End, "click").size(), 2u);
    EXPECT_TRUE(rec().IsSounding("fanfare", "Player"));
    source->Stop();
    EXPECT_EQ(rec().Events(Kind::Stop, "fanfare").size(), 1u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceFixture, PauseHoldsThePlaceUnPauseResumes) {
    source->SetClip(fanfare);
    source->Play();
    source->PlayOneShot(click);
    tw.Run(0.05);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two events, because the pause reaches the one-shot as well as the source's own clip.
    EXPECT_EQ(rec().Events(Kind::Pause).size(), 2u);
    const float at = source->time();
    tw.Run(1.0);
    EXPECT_FLOAT_EQ(source->time(), at);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(rec().Events(Kind::UnPause).size(), 2u);
    // 0.45 seconds of the fanfare and 0.05 of the click remained, so 0.5 covers both.
    tw.Run(0.5);
    EXPECT_FALSE(source->isPlaying()) << "both finished after resuming";
}

TEST_F(AudioSourceFixture, PlayAgainRestartsAndANewClipStopsTheOld) {
    source->SetClip(fanfare);
    source->Play();
    tw.Run(0.3);
    source->Play();
    EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
    // Restarting stops the old voice first, so Play on a playing source leaves a Stop event.
    EXPECT_EQ(rec().Events(Kind::Stop, "fanfare").size(), 1u);
    source->SetClip(loopClip);
    EXPECT_EQ(rec().Events(Kind::Stop, "fanfare").size(), 2u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceFixture, MuteSilencesButKeepsPlaying) {
    source->SetClip(loopClip);
    source->SetLoop(true);
    source->Play();
    source->SetMute(true);
    // A copy taken while muted; the level after unmuting has to be read through a fresh call.
    const auto voices = rec().ActiveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].info.volume, 0.0f);
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);
    source->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(rec().ActiveVoices()[0].info.volume, 0.3f);
}

TEST_F(AudioSourceFixture, SoundRunsOnRealTimeWhileTheGameIsPaused) {
    source->SetClip(fanfare);
    source->Play();
    // With game time standing still, the 0.5 second clip can end within the 0.6 only if voices
    // follow real time. The scale is set through a static call, so it is put back before the
    // check.
    Time::SetTimeScale(0.0f);
    tw.Run(0.6);
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceFixture, DisablingOrDeactivatingStopsAndPlayOnAwakeRestarts) {
    source->SetClip(loopClip);
    source->SetLoop(true);
    source->playOnAwake = true;
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(rec().Events(Kind::Stop, "land_run").size(), 1u);
    {
        Log::Capture log;
        // Play on an inactive object starts nothing and logs a message naming the object, so the
        // play count stays at 1.
        source->Play();
        EXPECT_TRUE(log.Contains("'Player'"));
        EXPECT_EQ(rec().CountPlays("land_run"), 1);
    }
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(rec().CountPlays("land_run"), 2);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceFixture, SeekingMovesThePlayingClip) {
    source->SetClip(fanfare);
    source->SetTime(0.4f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.4f, 1e-6f);
    // Starting at 0.4, the clip has 0.1 seconds left, less than the 0.15 run here. Without the
    // seek it would still be playing.
    tw.Run(0.15);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->SetTime(0.25f);
    EXPECT_NEAR(source->time(), 0.25f, 1e-6f);
    EXPECT_EQ(rec().ActiveVoices()[0].info.startTime, 0.25f);
}

TEST_F(AudioSourceFixture, SuspendingHoldsEveryVoiceAndKeepsTheSourcesOwnPauses) {
    auto& audio = tw.world.GetSystem<AudioSystem>();
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->SetClip(fanfare);
    music->Play();
    source->SetClip(loopClip);
    source->Play();
    source->Pause();
    audio.SetSuspended(true);
    // One pause is the source's own, the other comes from suspending the music. A voice that is
    // already paused gets no second event, which is how resuming can tell the two apart.
    EXPECT_EQ(rec().Events(Kind::Pause).size(), 2u);
    const float at = music->time();
    tw.Run(1.0);
    EXPECT_FLOAT_EQ(music->time(), at) << "held while in the background";
    audio.SetSuspended(false);
    ASSERT_EQ(rec().Events(Kind::UnPause).size(), 1u);
    EXPECT_EQ(rec().Events(Kind::UnPause)[0].source, "Music");
    EXPECT_TRUE(rec().FindVoice(rec().Events(Kind::Play, "land_run")[0].voice)->paused);
    EXPECT_TRUE(music->isPlaying());
}
