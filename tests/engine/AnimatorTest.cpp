/*
 * Drives Animator state machines through simulated frames and checks which state they are in and
 * for how long. Setting a bool or trigger only stores a value; the machine acts on it in the next
 * frame's animation step, which is why most checks follow a Frame or Run. Play is the exception
 * and changes state at once. The fixture gives its tests a fresh world and one animator with the
 * forms' controller, while the others build small controllers of their own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
// The forms' state machine: one bool per state, Idle the default, plus a
// trigger-driven one-shot.
std::shared_ptr<AnimatorController> FormController() {
    auto c = std::make_shared<AnimatorController>("Form");
    // Idle is added first and is the state a new animator starts in.
    c->AddState("Idle");
    c->AddBoolState("Idle");
    // The 0.8 is the state's length in seconds, against which normalizedTime is measured.
    for (const char* state : {"Run", "Swim", "Climb", "Fly", "Slide", "Celeb"}) c->AddBoolState(state, 0.8f);
    c->AddTriggerState("Upgraded", "Upgraded", 0.5f);
    return c;
}

struct AnimatorFixture : ::testing::Test {
    TestWorld tw;
    Animator* animator = nullptr;
    void SetUp() override {
        // The object's name matters: the test of unknown names looks for it in the warnings.
        animator = GameObject::Create("Horse")->AddComponent<Animator>();
        animator->SetController(FormController());
    }
};
}  // namespace

TEST_F(AnimatorFixture, BoolOfTheSameNameSelectsTheState) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("Idle", false);
    animator->SetBool("Run", true);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "parameters take effect in the animation step";
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");

    animator->SetBool("Run", false);
    animator->SetBool("Swim", true);
    // Run goes straight to Swim in one frame, without passing through Idle.
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Swim");

    // Clearing the state's bool with nothing else set falls back to the default.
    animator->SetBool("Swim", false);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, TimeInStateRestartsOnEntryAndFollowsSpeed) {
    animator->SetBool("Run", true);
    tw.Frame();
    ASSERT_EQ(animator->currentStateName(), "Run");
    // The frame that enters a state adds no time to it, so counting starts at exactly zero.
    EXPECT_FLOAT_EQ(animator->timeInState(), 0.0f);
    animator->speed = 2.0f;
    tw.Run(0.4);  // 24 frames
    // 0.4 s at speed 2 is 0.8 s in the state, one full length, so the normalized time is 1.
    EXPECT_NEAR(animator->timeInState(), 0.8f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 1e-4f);
    // Staying in the state does not restart it.
    animator->SetBool("Run", true);
    tw.Frame();
    // A restart would put the time back to zero; instead it grows by another frame to about 0.83.
    EXPECT_GT(animator->timeInState(), 0.8f);
}

TEST_F(AnimatorFixture, TriggerPlaysOneShotOnceAndReturns) {
    animator->SetTrigger("Upgraded");
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Upgraded");
    EXPECT_FALSE(animator->IsTriggerSet("Upgraded")) << "the transition consumes its trigger";
    // Still inside the one-shot's length of 0.5 s; the next 0.1 s brings it to 0.55 and back to
    // Idle.
    tw.Run(0.45);
    EXPECT_EQ(animator->currentStateName(), "Upgraded");
    tw.Run(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    tw.Run(1.0);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "a consumed trigger does not fire again";

    // A reset trigger never fires.
    animator->SetTrigger("Upgraded");
    // Both calls come before a frame, so the machine never steps with the trigger set.
    animator->ResetTrigger("Upgraded");
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, PlayEntersAtOnceAndStopsWhileTimeIsFrozen) {
    std::vector<std::string> changes;
    animator->onStateChanged = [&](const std::string& from, const std::string& to) {
        changes.push_back(from + ">" + to);
    };
    // Play ignores the bool, but the next step does not: with it false, the machine would fall
    // back to Idle.
    animator->SetBool("Celeb", true);
    animator->Play("Celeb");
    EXPECT_EQ(animator->currentStateName(), "Celeb");
    // At scale zero the frames still run but scaled time stands still. Only after the switch to
    // unscaled time does the same 0.5 s count.
    Time::SetTimeScale(0.0f);
    tw.Run(0.5);
    EXPECT_FLOAT_EQ(animator->timeInState(), 0.0f);
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    tw.Run(0.5);
    EXPECT_NEAR(animator->timeInState(), 0.5f, 1e-4f);
    Time::SetTimeScale(1.0f);
    animator->SetBool("Celeb", false);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Play reports its change just as a transition does, and the frozen frames in between report
    // none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Idle>Celeb", "Celeb>Idle"}));
}

TEST_F(AnimatorFixture, UnknownNamesWarnAndChangeNothing) {
    Log::Capture log;
    animator->SetBool("Runn", true);
    // Run exists but as a bool, so the wrong type is refused like an unknown name, and the bool
    // stays false.
    animator->SetFloat("Run", 1.0f);
    animator->Play("Dance");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("'Horse'"));
    EXPECT_TRUE(log.Contains("'Runn'"));
    EXPECT_TRUE(log.Contains("'Dance'"));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST(AnimatorController, RejectsTransitionsToUnknownStatesOrParameters) {
    AnimatorController c("Camera");
    c.AddState("FollowCamera");
    // In turn: a target state that was not added, a condition on a parameter that was not added,
    // and a state of zero length.
    EXPECT_THROW(c.AddTransition({"", "WinCamera", {}}), std::invalid_argument);
    EXPECT_THROW(c.AddTransition({"", "FollowCamera", {{"IsWin"}}}), std::invalid_argument);
    EXPECT_THROW(c.AddState("Zero", 0.0f), std::invalid_argument);
}

TEST(Animator, InactiveObjectDoesNotStep) {
    TestWorld tw;
    auto* go = GameObject::Create("Keeper");
    auto* animator = go->AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>("Keeper");
    c->AddState("Idle");
    c->AddBool("IsRun");
    c->AddState("Run");
    c->AddTransition({"Idle", "Run", {{"IsRun", AnimatorCondition::Mode::If}}});
    c->AddTransition({"Run", "Idle", {{"IsRun", AnimatorCondition::Mode::IfNot}}});
    animator->SetController(c);
    go->SetActive(false);
    // The value is kept while the object is inactive, and the first frame after reactivation acts
    // on it.
    animator->SetBool("IsRun", true);
    tw.Run(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    go->SetActive(true);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(AnimatorFixture, PosesAreCulledWithoutShownFramesButTheMachineRuns) {
    animator->SetBool("Run", true);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Run");
    // No frames are shown by default here, so posing is skipped although the state has just
    // changed.
    EXPECT_FALSE(animator->ShouldPose());
    {
        ShownFrames shown;
        EXPECT_TRUE(animator->ShouldPose());
    }
    animator->cullingMode = Animator::CullingMode::AlwaysAnimate;
    // The ShownFrames scope has ended, so this result comes from the culling mode alone.
    EXPECT_TRUE(animator->ShouldPose());
}

// A step that takes no transition lets the next ones skip the tests until
// something they read changes: a written value, the state, or its time
// reaching an exit time still ahead.
TEST(Animator, WaitingMachineWakesOnWritesStatesAndExitTimes) {
    TestWorld tw;
    auto* animator = GameObject::Create("Gate")->AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>("Gate");
    c->AddState("Shut", 1.0f);
    c->AddState("Open", 1.0f);
    c->AddBool("Go");
    AnimatorTransition open{"Shut", "Open", {{"Go", AnimatorCondition::Mode::If}}};
    // This transition needs both its exit time and its condition. The state is 1 s long, so 0.5 is
    // reached half a second in.
    open.exitTime = 0.5f;
    c->AddTransition(open);
    AnimatorTransition shut{"Open", "Shut", {}};
    shut.exitTime = 1.0f;
    c->AddTransition(shut);
    animator->SetController(c);

    tw.Run(0.7);  // past the exit time, but Go is false
    EXPECT_EQ(animator->currentStateName(), "Shut");
    animator->SetBool("Go", false);  // the same value: still nothing to take
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Shut");
    // The exit time has already passed, so the written value alone must wake the machine in the
    // next frame.
    animator->SetBool("Go", true);
    tw.Frame();
    EXPECT_EQ(animator->currentStateName(), "Open");

    // Open leaves at its exit time, counted again from a re-entry.
    animator->SetBool("Go", false);
    // Turning Go off does not close the gate, since the way back has no condition and waits only
    // for its exit time.
    tw.Run(0.8);
    animator->Play("Open");
    // That is 1.7 s since Open was first entered but only 0.9 s since Play restarted it. Another
    // 0.15 s makes 1.05, past the exit time of 1.
    tw.Run(0.9);
    EXPECT_EQ(animator->currentStateName(), "Open");
    tw.Run(0.15);
    EXPECT_EQ(animator->currentStateName(), "Shut");
}
