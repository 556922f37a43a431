// The racer's motion, surfaces, forms and their sensing, on small tracks.
#include <gtest/gtest.h>

#include <algorithm>

#include "RaceKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"
#include "game/control/RaceManager.h"
#include "game/race/ModelEagle.h"
#include "game/race/ModelHuman.h"
#include "game/race/ModelSquirrel.h"
#include "game/race/PlayerController.h"
#include "game/race/TerrainInfo.h"

using Configs::ANIM_STATE;
using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// These two must match the horse's statistics in the race kit; the expected speeds and fall
// vectors below are worked out from them.
constexpr float HORSE_LAND = 7.5f;
constexpr float HORSE_MASS = 1.2f;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns the first segment with the surface, or null when the track has none. Callers pass the
// result straight on, so their track must contain that surface.
TerrainInfo* SegmentOf(RaceKit& kit, SPEED_TYPE surface) {
    for (TerrainInfo* t : kit.levelRoot->GetComponentsInChildren<TerrainInfo>())
        if (t->SpeedModifyer() == surface) return t;
    return nullptr;
}

// Moves the transform and the body together: sensors reading the transform see the new place at
// once, and the next physics step starts from it too.
void MoveTo(PlayerController& p, const glm::vec3& position) {
    p.transform()->SetPosition(position);
    p.Body()->MovePosition(position);
}

}  // namespace

TEST(Participant, StartsOnThePadAndBlendsUpToItsLandSpeed) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 20)}), 1);
    kit.SetForms({ANIMAL_TYPE::HORSE});
    PlayerController& p = kit.Player();
    EXPECT_TRUE(p.IsReady());
    // Setting the forms makes the racer ready, but it is not enabled until the race starts.
    EXPECT_FALSE(p.IsEnable());
    kit.Start();
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::LAND);
    EXPECT_FLOAT_EQ(p.TargetSpeed(), HORSE_LAND);
    EXPECT_LT(p.Speed(), HORSE_LAND) << "it blends, it does not jump";
    kit.Run(0.5);
    EXPECT_FLOAT_EQ(p.Speed(), HORSE_LAND);
    ExpectVec(p.Direction(), {0, 0, 1});
    // The body's velocity comes out of the physics step, so it gets a wider tolerance than the
    // speed the racer sets itself.
    EXPECT_NEAR(p.Body()->velocity().z, HORSE_LAND, 0.2f);
}

TEST(Participant, TheSpeedBlendHoldsWhereItsCurveEnds) {
    LevelTemplate level = Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 40)});
    // The longest pad allowed gives the first blend time to end before the racer touches the next
    // segment.
    level.start = LevelTemplate::MAX_START;
    RaceKit kit(level, 1);
    PlayerController& p = kit.Player();
    // Ends at 0.8 instead of 1, so a blend that jumped to its target when finished would be
    // noticed.
    p.ACCELERATION_CURVE = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.8f);
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    kit.Run(0.35);
    // If the racer already touched the second segment, a new blend would have begun and the value
    // below would mean nothing.
    ASSERT_EQ(p.Contacts().size(), 1u) << "still on the start pad";
    EXPECT_FLOAT_EQ(p.Speed(), HORSE_LAND * 0.8f);
    // The next segment blends again from there: 80 % of the rest of the way,
    // and it stays there.
    kit.Run(2.0);
    // The first blend ends at 7.5 * 0.8 = 6.0. The second covers 80 % of the remaining 1.5, which
    // is 1.2, and settles at 7.2.
    const float settled = HORSE_LAND * 0.8f + (HORSE_LAND - HORSE_LAND * 0.8f) * 0.8f;
    EXPECT_FLOAT_EQ(p.Speed(), settled);
    kit.Run(1.0);
    EXPECT_FLOAT_EQ(p.Speed(), settled);
}

TEST(Participant, LandingFromTheAirSnapsToTheSegmentAtOnce) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 30)}), 1);
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    kit.Run(1.0);
    PlayerController& p = kit.Player();
    const glm::vec3 at = p.transform()->position();
    MoveTo(p, at + glm::vec3(0, 1.0f, 0));
    // Lifting the racer does not end the contact by itself; the physics has to run before the
    // racer counts as airborne.
    ASSERT_TRUE(kit.RunUntil([&] { return !p.IsGrounded(); }, 0.5));
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::NONE);
    ASSERT_TRUE(kit.RunUntil([&] { return p.IsGrounded(); }, 2.0));
    // Same step as the contact: no blend.
    EXPECT_FLOAT_EQ(p.Speed(), HORSE_LAND);
    ExpectVec(p.Direction(), {0, 0, 1});
}

TEST(Participant, LosingContactCloseToTheGroundKeepsTheSpeedForHalfASecond) {
    struct Case {
        float lift;
        bool keepsSpeed;
    };
    // The two lifts lie on either side of the height that counts as close to the ground: 0.1 keeps
    // the speed and 0.5 does not.
    for (Case c : {Case{0.1f, true}, Case{0.5f, false}}) {
        RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 30)}), 1);
        kit.SetForms({ANIMAL_TYPE::HORSE});
        kit.Start();
        kit.Run(1.0);
        PlayerController& p = kit.Player();
        MoveTo(p, p.transform()->position() + glm::vec3(0, c.lift, 0));
        ASSERT_TRUE(kit.RunUntil([&] { return !p.IsGrounded(); }, 0.5));
        // Until it lands again: the speed holds (or not), the direction turns
        // towards the fall at once.
        float lowestSpeed = p.Speed();
        // Both minimums are taken over the whole flight, so a drop in a single frame is enough to
        // be seen.
        float lowestDirectionY = 0.0f;
        int airborneFrames = 0;
        // The condition doubles as a sampler that runs until landing or for at most 0.45 s, which
        // stays within the half second the speed is held.
        kit.RunUntil(
            [&] {
                if (p.IsGrounded()) return true;
                ++airborneFrames;
                lowestSpeed = std::min(lowestSpeed, p.Speed());
                lowestDirectionY = std::min(lowestDirectionY, p.Direction().y);
                return false;
            },
            0.45);
        // Without enough airborne frames the minimums would hold little more than their starting
        // values and prove nothing.
        EXPECT_GT(airborneFrames, 3) << "lift " << c.lift;
        if (c.keepsSpeed)
            EXPECT_FLOAT_EQ(lowestSpeed, HORSE_LAND) << "lift " << c.lift;
        else
            EXPECT_LT(lowestSpeed, HORSE_LAND - 0.5f) << "lift " << c.lift;
        // In both cases the direction turns down, so holding the speed does not mean holding the
        // course.
        EXPECT_LT(lowestDirectionY, 0.0f) << "lift " << c.lift;
    }
}

TEST(Participant, UnusableSurfacesStopDeadOnWoodAndFallElsewhere) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 3), Segment(SPEED_TYPE::WOOD, 5),
                                             Segment(SPEED_TYPE::LAND, 2), Segment(SPEED_TYPE::CLIFF, 4)}),
                1);
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    PlayerController& p = kit.Player();
    ASSERT_TRUE(kit.RunUntil([&] { return p.CurrentSpeedModify() == SPEED_TYPE::WOOD; }, 3.0));
    EXPECT_FLOAT_EQ(p.Speed(), 0.0f);
    // The fall vector is -6 times the mass, here -7.2. On wood the speed is 0, so the vector has
    // no effect and the racer stands still.
    ExpectVec(p.TargetDirection(), {0, -6.0f * HORSE_MASS, 0});
    const float z = p.transform()->position().z;
    kit.Run(1.0);
    EXPECT_NEAR(p.transform()->position().z, z, 0.05f) << "stands still on wood";

    // Any other unusable surface: the fall vector at speed Mass, at once.
    p.UpdateGroundSpeedModifyer(SegmentOf(kit, SPEED_TYPE::CLIFF), false);
    // Called directly because the racer is stuck on the wood and would not reach the cliff. There
    // the speed is the mass, 1.2, and not 0, so the racer does fall.
    EXPECT_FLOAT_EQ(p.Speed(), HORSE_MASS);
    ExpectVec(p.Direction(), {0, -6.0f * HORSE_MASS, 0});
}

TEST(Participant, WaterTouchedFromASlopeIsIgnored) {
    RaceKit kit(Track({ANIMAL_TYPE::FISH},
                      {Segment(SPEED_TYPE::SLOPE, 6, 1.0f), Segment(SPEED_TYPE::LAND, 10, 1.0f)}),
                1);
    kit.SetForms({ANIMAL_TYPE::FISH});
    kit.Start();
    PlayerController& p = kit.Player();
    ASSERT_TRUE(kit.RunUntil([&] { return p.CurrentSpeedModify() == SPEED_TYPE::SLOPE; }, 4.0));
    Engine::GameObject* pool = Engine::GameObject::Create("Pool");
    pool->AddComponent<TerrainInfo>()->_speedModifyer = SPEED_TYPE::WATER;
    // The contact is made by hand and handed to the racer, so it arrives exactly while the racer
    // is on the slope.
    Engine::Collision touch;
    touch.gameObject = pool;
    const size_t contacts = p.Contacts().size();
    p.OnCollisionEnter(touch);
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::SLOPE);
    // The ignored touch must not be listed as a contact either, or the racer would count as
    // standing on water it never took.
    EXPECT_EQ(p.Contacts().size(), contacts);

    ASSERT_TRUE(kit.RunUntil([&] { return p.CurrentSpeedModify() == SPEED_TYPE::LAND; }, 10.0));
    // The very same contact is accepted now, so it was the slope and not the pool that made the
    // difference.
    p.OnCollisionEnter(touch);
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::WATER) << "from flat land the water counts";
}

TEST(Participant, BoostAndPetFactorsOnTheBodyVelocity) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 40)}), 1);
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    kit.Run(0.5);
    PlayerController& p = kit.Player();
    p.SetPetMultiplier(1.05f);
    kit.Run(0.1);
    // The pet factor acts on the body's velocity: 7.5 * 1.05 = 7.875.
    EXPECT_NEAR(p.Body()->velocity().z, HORSE_LAND * 1.05f, 0.05f);
    p.SetBoost(true);
    kit.Run(0.1);
    EXPECT_NEAR(p.Body()->velocity().z, HORSE_LAND * PlayerController::BOOST_VALUE, 0.05f)
        << "no pet factor on top";
    // The pet factor is replaced during the boost, not lost, so the velocity has to return to
    // 7.875.
    p.SetBoost(false);
    kit.Run(0.1);
    EXPECT_NEAR(p.Body()->velocity().z, HORSE_LAND * 1.05f, 0.05f);
}

TEST(Participant, OnlyThePlayersSpeedReadsTheFormBoostsAndTheZooLevel) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 40)}), 2);
    Engine::PlayerPrefs::SetInt("Level_HORSE", 2);
    // One factor for each form slot; the horse is in slot 0 and gets 2.
    kit.race->BoostValue = {2.0f, 1.0f, 1.0f};
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    EXPECT_FLOAT_EQ(kit.Form(0, 0)->SpeedUpgraded(), 1.1f);
    // 7.5 * 2 * 1.1 = 16.5, with 1.1 coming from level 2 of the horse. The bot runs the same form
    // at the plain 7.5.
    EXPECT_FLOAT_EQ(kit.Racer(0).TargetSpeed(), HORSE_LAND * 2.0f * 1.1f);
    EXPECT_FLOAT_EQ(kit.Racer(1).TargetSpeed(), HORSE_LAND);
    EXPECT_FLOAT_EQ(kit.Form(1, 0)->SpeedUpgraded(), 0.0f);
}

TEST(Participant, ResetPutsTheRacerBackAtItsStartWithoutForms) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 40)}), 2);
    kit.SetForms({ANIMAL_TYPE::HORSE});
    kit.Start();
    kit.Run(1.0);
    for (PlayerController* p : kit.racers) p->ResetControl();
    // The frames after the reset show that nothing left over from the race moves the racer off its
    // start again.
    kit.Run(0.1);
    for (PlayerController* p : kit.racers) {
        EXPECT_FALSE(p->IsEnable());
        EXPECT_FALSE(p->IsReady());
        // The forms are gone after a reset, so SetUpModelData has to run again before the racer
        // can be ready.
        EXPECT_EQ(p->ModelCount(), 0);
        EXPECT_EQ(p->CurrentModel(), nullptr);
        EXPECT_FALSE(p->Capsule()->enabled());
        EXPECT_NEAR(p->transform()->position().z, 0.0f, 0.05f);
        // Each racer returns to its own stored start, which keeps the lanes apart.
        EXPECT_NEAR(p->transform()->position().x, p->_startPos.x, 1e-4f);
    }
}

TEST(Participant, NameTagShowsTheNameAndFlagItWasGiven) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 10)}), 2);
    auto flag = std::make_shared<Engine::Sprite>("FRA", glm::vec2(64, 40));
    kit.Racer(1).SetPlayerInfo("Camille", flag);
    EXPECT_EQ(kit.Racer(1).PlayerName(), "Camille");
    EXPECT_EQ(kit.Racer(1).PlayerFlag(), flag);
    EXPECT_EQ(kit.Racer(0).PlayerName(), "");
    auto tagShown = [&](int racer) {
        return kit.Racer(racer).transform()->Find("NameTag")->gameObject()->activeSelf();
    };
    // The tag depends on the name: it is hidden while the name is empty and hides again when the
    // name is cleared below.
    EXPECT_FALSE(tagShown(0)) << "the player's own racer shows no empty tag";
    EXPECT_TRUE(tagShown(1));
    kit.Racer(1).SetPlayerInfo("", nullptr);
    EXPECT_FALSE(tagShown(1));
}

// ---------------------------------------------------------------- forms

TEST(ParticipantForms, IgnoredAndRepeatedSwitches) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH}, {Segment(SPEED_TYPE::LAND, 40)}), 1);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH});
    PlayerController& p = kit.Player();
    EXPECT_EQ(p.CurrentModelIndex(), 0);
    // With two forms, 2 and -1 are out of range and are ignored, the latter even as a snap. Asking
    // for the active form without a snap changes nothing either.
    p.UpdateModelIndex(2, false);
    p.UpdateModelIndex(-1, true);
    p.UpdateModelIndex(0, false);
    EXPECT_EQ(p.CurrentModelIndex(), 0);
    EXPECT_TRUE(kit.Form(0, 0)->gameObject()->activeSelf());
    EXPECT_FALSE(kit.Form(0, 1)->gameObject()->activeSelf());

    // A snap to the active form re-applies it.
    p.Body()->SetMass(9.0f);
    p.UpdateModelIndex(0, true);
    EXPECT_FLOAT_EQ(p.Body()->mass(), HORSE_MASS);

    // A snap back to a form that a switch shrank away shows it at full size.
    p.UpdateModelIndex(1, false);
    // A second is more than the shrink and the growth need, so the horse is left hidden at scale
    // zero. A snap has to undo both.
    kit.Run(1.0);
    ExpectVec(kit.Form(0, 0)->transform()->localScale(), glm::vec3(0.0f));
    p.UpdateModelIndex(0, true);
    EXPECT_TRUE(kit.Form(0, 0)->gameObject()->activeSelf());
    ExpectVec(kit.Form(0, 0)->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(kit.Form(0, 1)->gameObject()->activeSelf());
}

TEST(ParticipantForms, ModelsWithoutAFormOrStatisticsAreReported) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE}, {Segment(SPEED_TYPE::LAND, 10)}), 1);
    // Created before the models are set up, because the messages are logged during that call.
    Engine::Log::Capture log;
    Engine::GameObject* bare = Engine::GameObject::Create("Rock");
    Engine::GameObject* unstated = Engine::GameObject::Create("Blank");
    unstated->AddComponent<ModelBase>();
    kit.Player().SetUpModelData({bare, MakeTestForm(ANIMAL_TYPE::HORSE), unstated});
    EXPECT_TRUE(log.Contains("'Rock' carries no animal form component"));
    EXPECT_TRUE(log.Contains("'Blank' has no statistics"));
    EXPECT_EQ(kit.Player().ModelCount(), 2) << "the object without a form is left out";
    EXPECT_TRUE(kit.Player().IsReady());
    // The object without a form takes no slot, so the model given third is found at index 1.
    EXPECT_FLOAT_EQ(kit.Form(0, 1)->ModelStats()->Mass(), 1.0f) << "the unstated form reads the defaults";
}

TEST(ParticipantForms, SwitchShrinksTheOldFormThenGrowsTheNew) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::ELEPHANT}, {Segment(SPEED_TYPE::LAND, 40)}), 1);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::ELEPHANT});
    kit.Start();
    PlayerController& p = kit.Player();
    ModelBase* horse = kit.Form(0, 0);
    ModelBase* elephant = kit.Form(0, 1);
    p.UpdateModelIndex(1, false);
    // The physics switch happens at once.
    EXPECT_EQ(p.CurrentModel(), elephant);
    // The capsule's centre is half of its height, 0.45 of 0.9, so its lower end stays at the
    // racer's feet for any form.
    EXPECT_FLOAT_EQ(p.Body()->mass(), 1.5f);
    EXPECT_FLOAT_EQ(p.Capsule()->radius(), 0.35f);
    EXPECT_FLOAT_EQ(p.Capsule()->height(), 0.9f);
    ExpectVec(p.Capsule()->center(), {0, 0.45f, 0});
    EXPECT_FLOAT_EQ(p.TargetSpeed(), 4.5f);
    // The new form already drives the physics but is still at scale zero, as it waits for the old
    // one to shrink.
    ExpectVec(elephant->transform()->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(horse->CurrentState(), ANIM_STATE::IDLE);

    // Just past the 0.25 s shrink, the moment when the two forms trade places.
    kit.Run(0.26);
    EXPECT_FALSE(horse->gameObject()->activeSelf());
    EXPECT_TRUE(elephant->gameObject()->activeSelf());
    // By now the elephant has grown to full size, and it runs as the race is on.
    kit.Run(0.3);
    ExpectVec(elephant->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(elephant->CurrentState(), ANIM_STATE::RUN);
}

TEST(ParticipantForms, SwitchingBackToTheShrinkingFormCancelsThePendingTransition) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH}, {Segment(SPEED_TYPE::LAND, 40)}), 1);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH});
    kit.Start();
    PlayerController& p = kit.Player();
    ModelBase* horse = kit.Form(0, 0);
    ModelBase* fish = kit.Form(0, 1);
    p.UpdateModelIndex(1, false);
    // 0.1 s into the shrink, so the fish is already the current form but has not been shown yet.
    kit.Run(0.1);
    p.UpdateModelIndex(0, false);
    // Outlasts the cancelled transition, which would otherwise hide the horse and bring up the
    // fish after the racer had switched back.
    kit.Run(1.0);
    EXPECT_EQ(p.CurrentModel(), horse);
    EXPECT_TRUE(horse->gameObject()->activeSelf());
    ExpectVec(horse->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(fish->gameObject()->activeSelf()) << "the form in between is not shown";
    EXPECT_FLOAT_EQ(p.TargetSpeed(), HORSE_LAND);
}

TEST(ParticipantForms, AThirdSwitchDuringTheShrinkHidesTheShrinkingFormAtOnce) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH, ANIMAL_TYPE::ELEPHANT},
                      {Segment(SPEED_TYPE::LAND, 40)}),
                1);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH, ANIMAL_TYPE::ELEPHANT});
    kit.Start();
    PlayerController& p = kit.Player();
    p.UpdateModelIndex(1, false);
    kit.Run(0.1);
    p.UpdateModelIndex(2, false);
    // Checked without running a frame: the half-shrunk horse has to go at once, since the fish is
    // now the form being left.
    EXPECT_FALSE(kit.Form(0, 0)->gameObject()->activeSelf());
    kit.Run(1.0);
    // The fish was passed over before its turn to appear, so only the elephant may be visible at
    // the end.
    EXPECT_FALSE(kit.Form(0, 1)->gameObject()->activeSelf());
    EXPECT_TRUE(kit.Form(0, 2)->gameObject()->activeSelf());
    ExpectVec(kit.Form(0, 2)->transform()->localScale(), glm::vec3(1.0f));
}

TEST(ParticipantForms, StoppingShowsTheCelebrationOnlyForThePlayer) {
    RaceKit kit(Track({ANIMAL_TYPE::MONKEY}, {Segment(SPEED_TYPE::WATER, 40)}), 2);
    kit.SetForms({ANIMAL_TYPE::MONKEY});
    kit.Start();
    kit.Run(1.0);
    EXPECT_EQ(kit.Form(0, 0)->CurrentState(), ANIM_STATE::SWIM) << "the human form swims on water";
    // Both racers stop in the same way, so the different states below come from one being the
    // player and the other a bot.
    for (PlayerController* p : kit.racers) p->StopRace();
    EXPECT_EQ(kit.Form(0, 0)->CurrentState(), ANIM_STATE::CELEBRATION);
    EXPECT_EQ(kit.Form(1, 0)->CurrentState(), ANIM_STATE::IDLE);
    // A surface report after the stop would normally choose an animation, here swimming, but the
    // celebration must stay.
    kit.Player().UpdateGroundSpeedModifyer(SegmentOf(kit, SPEED_TYPE::WATER), false);
    EXPECT_EQ(kit.Form(0, 0)->CurrentState(), ANIM_STATE::CELEBRATION) << "later surfaces do not replace it";
}

TEST(ParticipantForms, FishTakesWaterSpeedBeforeTouchingTheWater) {
    RaceKit kit(Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH},
                      {Segment(SPEED_TYPE::LAND, 6), Segment(SPEED_TYPE::WATER, 10)}),
                1);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH});
    kit.Start();
    PlayerController& p = kit.Player();
    const float waterZ = kit.level.start + 6;
    // Switching 1.4 before the water leaves room for the shrink to end while the racer is still on
    // land.
    ASSERT_TRUE(kit.RunUntil([&] { return p.transform()->position().z > waterZ - 1.4f; }, 3.0));
    p.UpdateModelIndex(1, false);
    kit.Run(0.27);  // shown after the 0.25 s shrink
    // Shows that the water speed below comes from the fish sensing the pool ahead, and not from
    // touching it.
    EXPECT_LT(p.transform()->position().z, waterZ);
    EXPECT_EQ(p.CurrentSpeedModify(), SPEED_TYPE::WATER);
    EXPECT_FLOAT_EQ(p.TargetSpeed(), 9.0f);
}

// ------------------------------------------------------------- sensing

TEST(FormSensing, EagleHoverDirectionByGroundDistance) {
    RaceKit kit(
        Track({ANIMAL_TYPE::EAGLE}, {Segment(SPEED_TYPE::LAND, 6), Segment(SPEED_TYPE::CLIMB, 0, 3.0f),
                                     Segment(SPEED_TYPE::LAND, 6, 3.0f)}),
        1);
    kit.SetForms({ANIMAL_TYPE::EAGLE});
    kit.Run(0.2);
    PlayerController& p = kit.Player();
    auto* eagle = dynamic_cast<ModelEagle*>(kit.Form(0, 0));
    ASSERT_NE(eagle, nullptr);
    // The height of the sensor above the racer's origin. The distances in the cases count from the
    // sensor, so this is subtracted when the racer is placed.
    const float sensorUp = eagle->_sensorPos->position().y - p.transform()->position().y;
    struct Case {
        float groundBelowSensor;
        glm::vec3 expected;
    };
    // Around a height of 1.5 the eagle flies level. Higher up it descends, gently at 2.0 and
    // steeply at 2.3; lower down it climbs, gently at 0.8 and steeply at 0.4.
    const Case cases[] = {
        {1.5f, {0, 0, 1}},
        {2.0f, ModelEagle::_slopDownVector},
        {2.3f, ModelEagle::_dropVector},
        {0.8f, ModelEagle::_slopeUpVector},
        {0.4f, ModelEagle::_climbVector},
    };
    for (const Case& c : cases) {
        // The ground is at 0, so a y of the wanted gap minus the sensor's height puts the sensor
        // exactly that far above it.
        MoveTo(p, {0.0f, c.groundBelowSensor - sensorUp, 4.0f});
        eagle->ScanEnviroment();
        ExpectVec(eagle->CurrentDirection(), c.expected);
        ExpectVec(p.TargetDirection(), c.expected);
    }
    // A wall 0.2 ahead of the sensor: a steep climb, kept while the wall stays ahead.
    const float wallFront = kit.level.start + 6 - LevelTemplate::WALL_THICKNESS;
    const float sensorAhead = eagle->_sensorPos->position().z - p.transform()->position().z;
    // Puts the sensor, not the racer's origin, 0.2 in front of the wall face.
    MoveTo(p, {0.0f, 1.0f, wallFront - 0.2f - sensorAhead});
    eagle->ScanEnviroment();
    ExpectVec(eagle->CurrentDirection(), ModelEagle::_climbVector);
    // Serves as a marker: if the next scan asked for the climb again, this direction would be
    // overwritten.
    p.UpdateAirSpeedModifyer({0, 0, 1});  // as if something else had steered it
    eagle->ScanEnviroment();
    // The climb is not asked for again.
    ExpectVec(p.TargetDirection(), {0, 0, 1});

    // No ground below at all: a slight descent.
    MoveTo(p, {50.0f, 1.0f, 10.0f});
    eagle->ScanEnviroment();
    ExpectVec(eagle->CurrentDirection(), ModelEagle::_slopDownVector);
}

TEST(FormSensing, GliderDropsAfterFiveBlockedStepsAndRestartsItsCount) {
    RaceKit kit(
        Track({ANIMAL_TYPE::SQUIRREL}, {Segment(SPEED_TYPE::LAND, 3), Segment(SPEED_TYPE::CLIMB, 0, 4.0f),
                                        Segment(SPEED_TYPE::LAND, 4, 4.0f)}),
        1);
    kit.SetForms({ANIMAL_TYPE::SQUIRREL});
    kit.Run(0.2);
    PlayerController& p = kit.Player();
    auto* squirrel = dynamic_cast<ModelSquirrel*>(kit.Form(0, 0));
    ASSERT_NE(squirrel, nullptr);

    // Standing on land the check does nothing.
    squirrel->ScanEnviroment();
    EXPECT_EQ(squirrel->BlockFrameCount(), 0);

    // In the air, pressed against the wall face.
    const float wallFront = kit.level.start + 3 - 0.1f;
    MoveTo(p, {0.0f, 1.5f, wallFront - 0.21f});
    ASSERT_TRUE(kit.RunUntil([&] { return !p.IsGrounded(); }, 0.2));
    // Placed once more because the racer has moved during the frames that made it airborne.
    MoveTo(p, {0.0f, 1.5f, wallFront - 0.21f});
    // Four blocked scans only count up. The fifth, below, is the one that sets the drop, so a
    // short brush against a wall does not end the glide.
    for (int i = 0; i < 4; ++i) squirrel->ScanEnviroment();
    EXPECT_EQ(squirrel->BlockFrameCount(), 4);
    EXPECT_FALSE(glm::length(p.TargetDirection() - ModelSquirrel::DROP_VECTOR) < 1e-4f);
    squirrel->ScanEnviroment();
    ExpectVec(p.TargetDirection(), ModelSquirrel::DROP_VECTOR);

    // One free step restarts the count.
    MoveTo(p, {0.0f, 1.5f, wallFront - 1.0f});
    squirrel->ScanEnviroment();
    EXPECT_EQ(squirrel->BlockFrameCount(), 0);
}

TEST(FormSensing, SquirrelShapeBlendResumesFromTheWeightReached) {
    RaceKit kit(Track({ANIMAL_TYPE::SQUIRREL}, {Segment(SPEED_TYPE::LAND, 40)}), 1);
    kit.SetForms({ANIMAL_TYPE::SQUIRREL});
    auto* squirrel = dynamic_cast<ModelSquirrel*>(kit.Form(0, 0));
    ASSERT_NE(squirrel, nullptr);
    squirrel->AdjustBlendShape(ModelSquirrel::FLY_WEIGHT);
    // Stops part of the way through the blend. The wide range below only needs the weight to be
    // clearly between its two ends.
    kit.Run(0.15);
    const float halfWay = squirrel->CurrentWeight();
    EXPECT_GT(halfWay, 20.0f);
    EXPECT_LT(halfWay, 80.0f);
    // Asking for the weight currently applied does nothing, even mid-blend.
    squirrel->AdjustBlendShape(halfWay);
    // The request matched the weight reached at that moment, so the blend towards the flying
    // weight keeps its target.
    EXPECT_FLOAT_EQ(squirrel->TargetWeight(), ModelSquirrel::FLY_WEIGHT);
    squirrel->AdjustBlendShape(ModelSquirrel::WALK_WEIGHT);
    kit.Run(1.0 / 60.0);
    // After one frame the weight is just below where it was, which shows that the way back starts
    // from the weight reached.
    EXPECT_LT(squirrel->CurrentWeight(), halfWay);
    kit.Run(0.4);
    EXPECT_FLOAT_EQ(squirrel->CurrentWeight(), ModelSquirrel::WALK_WEIGHT);
    // The weight the form keeps and the one on the mesh have to agree, since the mesh is what is
    // seen.
    EXPECT_FLOAT_EQ(squirrel->_skinMesh->GetBlendShapeWeight(0), ModelSquirrel::WALK_WEIGHT);

    // A blend cut short by hiding the model resumes when its target is asked for again.
    squirrel->AdjustBlendShape(ModelSquirrel::FLY_WEIGHT);
    kit.Run(0.1);
    // Hiding the object ends the running blend, and showing it again does not bring it back by
    // itself.
    squirrel->gameObject()->SetActive(false);
    squirrel->gameObject()->SetActive(true);
    kit.Run(0.5);
    const float cutShort = squirrel->CurrentWeight();
    EXPECT_LT(cutShort, ModelSquirrel::FLY_WEIGHT);
    // The target is still the flying weight from before, so a request must be compared with the
    // weight reached and not with the old target, or the form would stay stuck half way.
    squirrel->AdjustBlendShape(ModelSquirrel::FLY_WEIGHT);
    kit.Run(0.4);
    EXPECT_FLOAT_EQ(squirrel->CurrentWeight(), ModelSquirrel::FLY_WEIGHT);
}
