// The racer's surface loop and the form-change sound, heard through the
// recording audio backend.
#include <gtest/gtest.h>

#include <memory>

#include "RaceKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "game/control/RaceManager.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/race/PlayerController.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// 4410 samples at 44100 per second make a clip of a tenth of a second; the tests tell clips apart
// by name.
AudioClipPtr Clip(const std::string& name) {
    return std::make_shared<const Engine::AudioClip>(name, std::vector<float>(4410, 0.1f), 44100);
}

// A race with default surface sounds on the director, a sound manager, and
// forms whose own tables give the eagle an air loop and both forms a
// transition sound.
struct AudioRace {
    RaceKit kit;
    Engine::RecordingAudioBackend* recording = nullptr;

    explicit AudioRace(int racers)
        : kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::EAGLE}, {Segment(SPEED_TYPE::LAND, 30)}), racers) {
        recording = kit.tw.world.GetSystem<Engine::AudioSystem>().recording();
        // Only land and air get a default clip, so a form without its own clip for one of these
        // surfaces must fall back to these two names.
        kit.race->_terrainAudioData.Land = Clip("land_loop");
        kit.race->_terrainAudioData.Air = Clip("air_loop");
        Engine::GameObject* sfx = Engine::GameObject::Create("SFX");
        auto* manager = sfx->AddComponent<SFXManager>();
        manager->_soundAudio = sfx->AddComponent<Engine::AudioSource>();
        for (PlayerController* racer : kit.racers) {
            std::vector<Engine::GameObject*> models;
            for (ANIMAL_TYPE type : {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::EAGLE}) {
                // Works on a copy, so the clips added here do not end up in statistics that other
                // forms may share.
                auto stats = std::make_shared<ModelDataSO>(*TestStats(type));
                stats->_audioData.Transition = Clip(Configs::ToString(type) + "_in");
                // The horse is left without an air clip on purpose: it shows the default air loop,
                // while the eagle shows its own.
                if (type == ANIMAL_TYPE::EAGLE) stats->_audioData.Air = Clip("wings_loop");
                models.push_back(MakeTestForm(type, stats));
            }
            racer->SetUpModelData(models);
        }
    }
    // The surface loop plays on the racer's own source, apart from the manager's source that plays
    // single sounds.
    Engine::AudioSource& Loop(int racer) { return *kit.Racer(racer).Audio(); }
};

}  // namespace

TEST(ParticipantAudio, SurfaceLoopFollowsTheRaceAndFallsBackToTheDefaultClip) {
    AudioRace r(1);
    EXPECT_FALSE(r.Loop(0).isPlaying()) << "silent before the start";
    r.kit.Start();
    r.kit.Run(0.1);
    ASSERT_NE(r.Loop(0).clip(), nullptr);
    EXPECT_EQ(r.Loop(0).clip()->name(), "land_loop") << "the horse has no land clip of its own";
    EXPECT_TRUE(r.recording->IsSounding("land_loop", "Player"));
    EXPECT_FLOAT_EQ(r.Loop(0).volume(), 1.0f);
    // Stopping the race has to silence the loop, otherwise the running sound would go on through
    // the finish.
    r.kit.Player().StopRace();
    EXPECT_FALSE(r.recording->IsSounding("land_loop", "Player"));
}

TEST(ParticipantAudio, WithSoundOffTheClipIsSetButNotPlayed) {
    AudioRace r(1);
    // Set before the start, so the first surface change already sees sound switched off.
    UserData::SetIsSound(false);
    r.kit.Start();
    r.kit.Run(0.1);
    ASSERT_NE(r.Loop(0).clip(), nullptr);
    // The clip is still chosen while muted, so the source already holds the right one although
    // nothing plays.
    EXPECT_EQ(r.Loop(0).clip()->name(), "land_loop");
    EXPECT_FALSE(r.Loop(0).isPlaying());
    EXPECT_EQ(r.recording->CountPlays(), 0);
}

TEST(ParticipantAudio, SwitchingToTheFlierPlaysItsTransitionForThePlayerAndTheAirLoopAfterTheShrink) {
    AudioRace r(2);
    r.kit.Start();
    r.kit.Run(0.5);
    for (PlayerController* racer : r.kit.racers) racer->UpdateModelIndex(1, false);
    // The shrink takes 0.25 s. At 0.1 s the old loop must still be set, and at 0.3 s the eagle has
    // appeared.
    r.kit.Run(0.1);
    EXPECT_EQ(r.recording->CountPlays("EAGLE_in"), 0) << "not before the old form has shrunk";
    EXPECT_EQ(r.Loop(0).clip()->name(), "land_loop");
    r.kit.Run(0.2);
    EXPECT_EQ(r.recording->CountPlays("EAGLE_in"), 1) << "the player's switch only; a bot's is silent";
    EXPECT_TRUE(r.recording->IsSounding("wings_loop", "Player")) << "in the air at once, though over land";
}

TEST(ParticipantAudio, ASecondChangeDuringTheFadeOutCancelsItAndRestoresTheVolume) {
    AudioRace r(1);
    r.kit.Start();
    r.kit.Run(0.5);
    PlayerController& p = r.kit.Player();
    // NONE stands for being in the air, so this asks for the air loop, and true makes the change
    // fade instead of switching at once.
    p.SetAudio(SPEED_TYPE::NONE, true);
    r.kit.Run(0.2);
    EXPECT_LT(r.Loop(0).volume(), 1.0f) << "fading out";
    EXPECT_EQ(r.Loop(0).clip()->name(), "land_loop");
    // Asking for land again within the fade has to drop the pending air clip and bring the volume
    // back to full at once.
    p.SetAudio(SPEED_TYPE::LAND, true);
    EXPECT_FLOAT_EQ(r.Loop(0).volume(), 1.0f);
    // Long enough for the dropped change to have landed, had it survived.
    r.kit.Run(0.6);
    EXPECT_EQ(r.Loop(0).clip()->name(), "land_loop") << "the faded-out change never lands";
    EXPECT_FLOAT_EQ(r.Loop(0).volume(), 1.0f);
    EXPECT_EQ(r.recording->CountPlays("air_loop"), 0);

    // Left alone, a delayed change fades out, swaps the clip and fades in.
    p.SetAudio(SPEED_TYPE::NONE, true);
    // 0.9 s covers the whole change, so the volume is back at 1 with the new clip.
    r.kit.Run(0.9);
    EXPECT_EQ(r.Loop(0).clip()->name(), "air_loop");
    EXPECT_FLOAT_EQ(r.Loop(0).volume(), 1.0f);
}
