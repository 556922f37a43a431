// The finish line and the obstacles with real racers on small tracks.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/control/BotInputController.h"
#include "game/control/RaceManager.h"
#include "game/foundation/SFXManager.h"
#include "game/race/FinishLine.h"
#include "game/race/Obstacle.h"
#include "game/race/PlayerController.h"
#include "game/shell/GameManager.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// Each track has one finish line somewhere below the level root, found by type so the tests do not
// depend on object names.
FinishLine* Line(const RaceKit& kit) { return kit.levelRoot->GetComponentInChildren<FinishLine>(); }

// The sound manager of the race scene, with the game's sound table.
SFXManager* AddSound(RaceKit& kit) {
    // The audio source is assigned and the sounds are loaded while the batch is still open, so the
    // manager is complete when it closes.
    Engine::World::ConstructionBatch batch(kit.tw.world);
    Engine::GameObject* go = Engine::GameObject::Create("SFXManager");
    auto* sfx = go->AddComponent<SFXManager>();
    auto* source = Engine::GameObject::Create("Sound", go->transform())->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    sfx->_soundAudio = source;
    sfx->LoadSounds();
    return sfx;
}

// Dereferences the recording backend without a check, so the test world must be running with that
// backend.
Engine::RecordingAudioBackend& Rec(RaceKit& kit) {
    return *kit.tw.world.GetSystem<Engine::AudioSystem>().recording();
}

}  // namespace

TEST(FinishLine, EveryRacerIsStoppedAndOnlyThePlayersArrivalCelebrates) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 12)}));
    auto* game = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    int wins = 0;
    game->OnPlayerWin.Add(&wins, [&] { ++wins; });
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    // Waits for all three racers, since the finish list and the single win are only meaningful
    // once the bots have arrived too.
    ASSERT_TRUE(kit.RunUntil(
        [&] {
            return kit.Racer(0).IsFinishedRace() && kit.Racer(1).IsFinishedRace() &&
                   kit.Racer(2).IsFinishedRace();
        },
        10.0));
    EXPECT_EQ(kit.race->ListFinished().size(), 3u);
    // Three arrivals but one win: the event is tied to the player's arrival and not to each
    // finisher.
    EXPECT_EQ(wins, 1);
    FinishLine* line = Line(kit);
    EXPECT_TRUE(line->_confeti->isPlaying());
    EXPECT_TRUE(line->_mascot->IsInState("Cheer"));
    // Stopped just past the line, inside the finish segment.
    for (int i = 0; i < 3; ++i) {
        // The allowed range runs from FinishZ to FinishZ plus the finish length, so a racer that
        // kept running would leave it at the far end.
        const float z = kit.Racer(i).transform()->position().z;
        EXPECT_GT(z, kit.level.FinishZ()) << i;
        EXPECT_LT(z, kit.level.FinishZ() + kit.level.finish) << i;
    }
}

TEST(FinishLine, CrossingAgainCountsOnceAndTriggersOrStrangersDoNotCount) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 12)}));
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    FinishLine* line = Line(kit);
    // A bot's sensor (a trigger) and a crate are not racers.
    auto* sensor = kit.Racer(1).gameObject()->GetComponentInChildren<Engine::BoxCollider>();
    // Without this guard the next call could pass for the wrong reason, by handing over a collider
    // that is not a trigger.
    ASSERT_TRUE(sensor && sensor->isTrigger());
    line->OnTriggerEnter(sensor);
    auto* crate = Engine::GameObject::Create("Crate")->AddComponent<Engine::BoxCollider>();
    line->OnTriggerEnter(crate);
    line->OnTriggerExit(crate);
    EXPECT_TRUE(kit.race->ListFinished().empty());

    // The trigger handlers are called directly with the player's own capsule, so the result does
    // not depend on the racer getting there.
    Engine::Collider* capsule = kit.Player().Capsule();
    line->OnTriggerEnter(capsule);
    line->OnTriggerExit(capsule);  // leaving stops it
    EXPECT_TRUE(kit.Player().IsFinishedRace());
    // A second entry must leave the list at one element, otherwise one racer would take two places
    // in the ranking.
    line->OnTriggerEnter(capsule);
    ASSERT_EQ(kit.race->ListFinished().size(), 1u);
    EXPECT_EQ(kit.race->ListFinished()[0], &kit.Player());
}

TEST(Obstacle, OnlyThePlayerInAFormThatCannotBreakItHearsTheBlock) {
    LevelTemplate level = Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::ELEPHANT}, {Segment(SPEED_TYPE::LAND, 12)});
    ObstacleTemplate wall;
    // Measured from the start of its segment. The first segment begins at level.start, so the wall
    // stands at z = level.start + 4, the value compared below.
    wall.at = 4;
    wall.suitable = {ANIMAL_TYPE::ELEPHANT};
    level.segments[0].obstacles.push_back(wall);
    RaceKit kit(level, 2);
    AddSound(kit);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::ELEPHANT});
    kit.Racer(1).GetComponent<BotInputController>()->InitBehavior({});  // the bot keeps its horse
    kit.Start();
    kit.Run(2.0);
    // Both horses stand at their walls; only the player heard it, once.
    EXPECT_EQ(Rec(kit).CountPlays("obstacle_block"), 1);
    // The bot is held up just like the player, which shows that its missing sound is not due to a
    // free lane.
    EXPECT_LT(kit.Racer(1).transform()->position().z, level.start + 4);
    EXPECT_LT(kit.Player().transform()->position().z, level.start + 4);

    // The elephant breaks it: the break sound, no block sound, and the lane is open.
    kit.Player().UpdateModelIndex(1, false);
    // One second is enough for the elephant to hit the wall. The block count staying at 1 shows
    // that breaking does not also report a block.
    kit.Run(1.0);
    EXPECT_EQ(Rec(kit).CountPlays("obstacle_destroy"), 1);
    EXPECT_EQ(Rec(kit).CountPlays("obstacle_block"), 1);
    kit.Run(2.0);
    EXPECT_GT(kit.Player().transform()->position().z, level.start + 5);
    // Breaking the player's wall opens one lane only; the bot's horse still stands at its own.
    EXPECT_LT(kit.Racer(1).transform()->position().z, level.start + 4);
}
