/*
 * Checks the sound manager and the settings toggles by what reaches a recording audio backend
 * instead of a sound card. SFXFixture wires an SFXManager by hand with two sources and placeholder
 * clips; ToggleFixture adds setting buttons on top. A test flips a switch in UserData or clicks a
 * button, runs the world, and counts the recorded plays by clip name. The switches and the event
 * log carry over within a test, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/screens/SettingButton.h"
#include "game/shell/GameManager.h"
#include "support/TestWorld.h"

using Configs::SOUND_INDEX;
using Engine::AudioEvent;

namespace {

Engine::AudioClipPtr Clip(const std::string& name, float seconds) {
    // The clip is silent and has 1000 samples per second, so 0.5 seconds makes 500 samples; tests
    // tell clips apart by name alone.
    return std::make_shared<Engine::AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f), 1000);
}

// A scene with the sound manager as the race scene has it: a one-shot source,
// a looping music source, one clip per sound index.
struct SFXFixture : ::testing::Test {
    TestWorld tw;
    SFXManager* sfx = nullptr;
    GameManager* game = nullptr;

    Engine::RecordingAudioBackend& rec() { return *tw.world.GetSystem<Engine::AudioSystem>().recording(); }

    void SetUp() override {
        // The batch lasts until SetUp returns, so it spans both the creation of the components and
        // the wiring of their sources and clips.
        Engine::World::ConstructionBatch batch(tw.world);
        game = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        Engine::GameObject* go = Engine::GameObject::Create("SFXManager");
        sfx = go->AddComponent<SFXManager>();
        Engine::GameObject* soundGo = Engine::GameObject::Create("Sound", go->transform());
        auto* sound = soundGo->AddComponent<Engine::AudioSource>();
        // Neither source may start by itself, or the play counts would not begin at zero.
        sound->playOnAwake = false;
        Engine::GameObject* musicGo = Engine::GameObject::Create("Music", go->transform());
        auto* music = musicGo->AddComponent<Engine::AudioSource>();
        music->playOnAwake = false;
        music->SetLoop(true);
        sfx->_soundAudio = sound;
        sfx->_musicAudio = music;
        // Clips are pushed in enum order because an index is also its position in the list. Each
        // is named after its enum value, which is why tests look for "WIN" or "SPIN".
        for (int i = 0; i < Configs::SOUND_INDEX_COUNT; ++i)
            sfx->_listSound.push_back(Clip(Configs::ToString(static_cast<SOUND_INDEX>(i)), 0.5f));
    }
};

}  // namespace

TEST_F(SFXFixture, EffectsPlayAsOneShotsOnlyWhileSoundIsOn) {
    sfx->PlaySound(SOUND_INDEX::WIN, 0.5f);
    const AudioEvent* win = rec().LastPlay("WIN");
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->oneShot);
    EXPECT_FLOAT_EQ(win->volume, 0.5f);

    UserData::SetIsSound(false);
    // Drops the WIN play recorded above, so the final count covers only the three calls made with
    // sound off. The run of 0.5 seconds outlasts the 0.1 second delay.
    rec().ClearEvents();
    sfx->PlaySound(SOUND_INDEX::BUTTON, 1.0f);
    sfx->PlayAudioData(Clip("transition", 0.2f), 1.0f);
    sfx->PlayDelayedSound(SOUND_INDEX::SPIN, 0.1f);
    tw.Run(0.5);
    EXPECT_EQ(rec().CountPlays(), 0);
}

TEST_F(SFXFixture, DelayedSoundWaitsGameTimeAndOnlyMusicCancelsIt) {
    sfx->PlayDelayedSound(SOUND_INDEX::SPIN, 0.5f);
    UserData::SetIsSound(false);  // not read again when the wait ends
    // With game time stopped, a whole second of running must not use up the 0.5 second delay; the
    // 0.6 seconds after the scale returns to 1 do.
    Engine::Time::SetTimeScale(0.0f);
    tw.Run(1.0);
    EXPECT_EQ(rec().CountPlays("SPIN"), 0);
    Engine::Time::SetTimeScale(1.0f);
    tw.Run(0.6);
    EXPECT_EQ(rec().CountPlays("SPIN"), 1);

    UserData::SetIsSound(true);
    sfx->PlayDelayedSound(SOUND_INDEX::SPIN, 0.5f);
    // Starting music drops the pending effect, so the count stays at the 1 from the first half.
    sfx->PlayMusic();
    tw.Run(1.0);
    EXPECT_EQ(rec().CountPlays("SPIN"), 1);
}

TEST_F(SFXFixture, MusicFollowsItsSwitch) {
    UserData::SetIsMusic(false);
    // The clip is assigned even with music off, so a later PlayMusic has something to start.
    sfx->SetupMusicBg(Clip("race_music", 2.0f));
    EXPECT_EQ(sfx->_musicAudio->clip()->name(), "race_music");
    EXPECT_FALSE(sfx->_musicAudio->isPlaying());
    UserData::SetIsMusic(true);
    sfx->PlayMusic();
    EXPECT_TRUE(rec().IsSounding("race_music"));
    EXPECT_TRUE(rec().LastPlay("race_music")->loop);
}

TEST_F(SFXFixture, BroadcastsReachTheirListeners) {
    std::vector<std::string> heard;
    // Only the address of this variable matters: it identifies the listener.
    int owner = 0;
    sfx->PauseSoundFX.Add(&owner, [&] { heard.push_back("pause"); });
    sfx->UnPauseSoundFX.Add(&owner, [&] { heard.push_back("unpause"); });
    sfx->PlaySoundFX.Add(&owner, [&] { heard.push_back("play"); });
    sfx->StopSoundFX.Add(&owner, [&] { heard.push_back("stop"); });
    sfx->PauseAudio(true);
    sfx->PauseAudio(false);
    // ReplayAudio picks its broadcast by the sound switch: play while it is on, stop once it is
    // off.
    sfx->ReplayAudio();
    UserData::SetIsSound(false);
    sfx->ReplayAudio();
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "unpause", "play", "stop"}));
}

TEST_F(SFXFixture, AMissingClipIsReportedNotPlayed) {
    // Leaves positions 0 to 2 only, so BUTTON_FEED points past the end of the list.
    sfx->_listSound.resize(3);
    Engine::Log::Capture capture;
    sfx->PlaySound(SOUND_INDEX::BUTTON_FEED, 1.0f);
    EXPECT_TRUE(capture.Contains("BUTTON_FEED"));
    EXPECT_EQ(rec().CountPlays(), 0);
}

// ------------------------------------------------------------- settings toggles

namespace {

struct ToggleFixture : SFXFixture {
    SettingButton* Toggle(Configs::SETTING_BUTTON state) {
        Engine::World::ConstructionBatch batch(tw.world);
        Engine::GameObject* go = Engine::GameObject::Create("Toggle");
        // Kept inactive until the state and both icons are set, since the button shows its stored
        // switch on activation. Tests activate it themselves.
        go->SetActive(false);
        go->AddComponent<Engine::Image>();
        auto* toggle = go->AddComponent<SettingButton>();
        toggle->state = state;
        toggle->_listIcon[0] = Engine::GameObject::Create("Off", go->transform());
        toggle->_listIcon[1] = Engine::GameObject::Create("On", go->transform());
        return toggle;
    }
    // Requires exactly the "On" icon, so both icons showing at once counts as a failure. Reading
    // activeSelf keeps the answer independent of whether the toggle itself is hidden.
    static bool ShowsOn(SettingButton* t) {
        return t->_listIcon[1]->activeSelf() && !t->_listIcon[0]->activeSelf();
    }
};

}  // namespace

TEST_F(ToggleFixture, OpeningShowsTheStoredSwitch) {
    SettingButton* music = Toggle(Configs::SETTING_BUTTON::MUSIC);
    SettingButton* vibrate = Toggle(Configs::SETTING_BUTTON::VIBRATE);
    UserData::SetIsMusic(false);
    music->gameObject()->SetActive(true);
    vibrate->gameObject()->SetActive(true);
    EXPECT_FALSE(ShowsOn(music));
    // Nothing here sets the vibrate switch, so this expects it to be on by default.
    EXPECT_TRUE(ShowsOn(vibrate));
    // Changed elsewhere while hidden: the next opening shows it.
    music->gameObject()->SetActive(false);
    UserData::SetIsMusic(true);
    music->gameObject()->SetActive(true);
    EXPECT_TRUE(ShowsOn(music));
}

TEST_F(ToggleFixture, SoundOffCutsEffectsSilentlyAndOnClicks) {
    SettingButton* sound = Toggle(Configs::SETTING_BUTTON::SOUND);
    sound->gameObject()->SetActive(true);
    int audioChanged = 0, stops = 0, plays = 0;
    game->OnAudioChange.Add(this, [&] { ++audioChanged; });
    sfx->StopSoundFX.Add(this, [&] { ++stops; });
    sfx->PlaySoundFX.Add(this, [&] { ++plays; });
    sfx->PlaySound(SOUND_INDEX::WIN, 1.0f);
    ASSERT_TRUE(rec().IsSounding("WIN"));

    // Turning sound off cuts the WIN still playing and makes no click, as the switch is already
    // off when the button effect is asked for.
    sound->OnClickBtn();
    EXPECT_FALSE(UserData::IsSound());
    EXPECT_FALSE(ShowsOn(sound));
    EXPECT_FALSE(rec().IsSounding("WIN"));
    EXPECT_EQ(rec().CountPlays("BUTTON"), 0);
    EXPECT_EQ(stops, 1);

    // Turning it on stores the switch first, so this click is heard. Each click also raises
    // OnAudioChange, hence 2 in the end.
    sound->OnClickBtn();
    EXPECT_TRUE(UserData::IsSound());
    EXPECT_EQ(rec().CountPlays("BUTTON"), 1);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(audioChanged, 2);
}

TEST_F(ToggleFixture, MusicTwiceRestartsFromTheBeginning) {
    sfx->SetupMusicBg(Clip("race_music", 5.0f));
    SettingButton* music = Toggle(Configs::SETTING_BUTTON::MUSIC);
    music->gameObject()->SetActive(true);
    // Moves playback a second into the clip, so a position near 0 later proves a restart and not a
    // resume.
    tw.Run(1.0);
    music->OnClickBtn();
    EXPECT_FALSE(sfx->_musicAudio->isPlaying());
    music->OnClickBtn();
    EXPECT_TRUE(sfx->_musicAudio->isPlaying());
    EXPECT_NEAR(sfx->_musicAudio->time(), 0.0f, 1e-3f);
    // One play comes from SetupMusicBg and one from the second click. Both clicks sound, because
    // the music switch does not silence effects.
    EXPECT_EQ(rec().CountPlays("race_music"), 2);
    EXPECT_EQ(rec().CountPlays("BUTTON"), 2);
}

TEST_F(SFXFixture, TheSoundTableNamesAClipForEveryIndex) {
    // The fixture's placeholders go first, so the size check counts only what LoadSounds adds.
    sfx->_listSound.clear();
    sfx->LoadSounds();
    ASSERT_EQ(sfx->_listSound.size(), static_cast<size_t>(Configs::SOUND_INDEX_COUNT));
    EXPECT_EQ(sfx->_listSound[static_cast<int>(SOUND_INDEX::OBSTACLE_BLOCK)]->name(), "obstacle_block");
    // The enum spells CONFETI but the clip is "confetti": loaded names come from the sound table,
    // not from the enum's text.
    sfx->PlaySound(SOUND_INDEX::CONFETI);
    EXPECT_EQ(rec().CountPlays("confetti"), 1);
}
