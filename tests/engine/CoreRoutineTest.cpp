/*
 * Checks when a component's coroutines run, wait and end. Runner holds the routine bodies, which
 * write to its log between waits; a test starts them with StartCoroutine, moves simulated time on
 * with frames or runs, and compares the log. An entry that follows a co_await shows that the wait
 * was resumed. Several tests also count the world's routines, to show that an ended routine is
 * removed and not merely silent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {
class Runner : public Component {
public:
    std::vector<std::string> log;
    Coroutine handle;

    Routine Scaled(float seconds) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("scaled");
    }
    Routine Real(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real");
    }
    Routine Frames() {
        co_await NextFrame();
        log.push_back("frame1");
        co_await NextFrame();
        log.push_back("frame2");
    }
    Routine StopsItself() {
        log.push_back("before");
        gameObject()->SetActive(false);
        log.push_back("after");  // the step that deactivated still finishes
        co_await NextFrame();
        log.push_back("never");
    }
    Routine Inner() {
        co_await WaitForSeconds(0.5f);
        log.push_back("inner");
    }
    Routine Outer() {
        // Waiting on another routine runs that one to its end first and then carries on here.
        co_await Inner();
        log.push_back("outer");
    }
    // On its second frame, stops `victim` and starts Frames().
    Coroutine victim;
    Routine Meddler() {
        co_await NextFrame();
        log.push_back("meddle");
        // When the victim was started after this routine, its turn in the current pass is still to
        // come, and the stop has to cancel it.
        StopCoroutine(victim);
        // Runs at once up to its first NextFrame, which must not count the pass that is under way.
        StartCoroutine(Frames());
    }
    // Waits for `flag`, then a frame; the predicate holds `held`.
    bool flag = false;
    Routine UntilThenFrame(std::shared_ptr<int> held) {
        // The shared pointer is moved on into the predicate, so the predicate becomes its one
        // holder within this routine. The wait is a named local and lives on through the next
        // co_await, so the pointer is freed early only if the wait drops its predicate on
        // resuming.
        WaitUntil wait([this, held = std::move(held)] { return flag; });
        co_await wait;
        log.push_back("until");
        co_await NextFrame();
        log.push_back("frame");
    }
    Routine Ticker() {
        // Never ends by itself; it has to be stopped or go with its owner.
        while (true) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    TestWorld tw;
    // Initialised after the world above, which has to exist before an object can be made in it.
    Runner* runner = GameObject::Create("Runner")->AddComponent<Runner>();
};
}  // namespace

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnce) {
    runner->StartCoroutine(runner->Scaled(1.0f));
    EXPECT_EQ(runner->log, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsGoOn) {
    Time::SetTimeScale(0.0f);
    runner->StartCoroutine(runner->Scaled(0.5f));
    runner->StartCoroutine(runner->Real(0.5f));
    // Two seconds pass in real time but none in scaled time, so only the real wait of 0.5 s runs
    // out.
    tw.Run(2.0);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1.0f);
    tw.Run(0.6);
    EXPECT_EQ(runner->log.back(), "scaled");
}

TEST_F(RoutineTest, NextFrameAdvancesOneFrameAtATime) {
    runner->StartCoroutine(runner->Frames());
    EXPECT_TRUE(runner->log.empty());
    tw.Frame();
    EXPECT_EQ(runner->log, std::vector<std::string>{"frame1"});
    tw.Frame();
    EXPECT_EQ(runner->log.back(), "frame2");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    runner->StartCoroutine(runner->Scaled(0.5f));
    // Turns off the component and not its object, so the wait that is under way still completes.
    runner->SetEnabled(false);
    tw.Run(0.6);
    EXPECT_EQ(runner->log.back(), "scaled");

    runner->SetEnabled(true);
    runner->StartCoroutine(runner->Scaled(0.5f));
    // Off and on again without a frame between: the routine is stopped at once, and reactivation
    // does not bring it back.
    runner->gameObject()->SetActive(false);
    runner->gameObject()->SetActive(true);
    tw.Run(1.0);
    // The "begin" of the second start is still the last entry, so its "scaled" never came.
    EXPECT_EQ(runner->log.back(), "begin");
    EXPECT_EQ(tw.world.RoutineCount(), 0);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnerFinishesItsStep) {
    // Nothing is waited for before the deactivation, so it happens inside this call. A coroutine
    // must not be destroyed while it is running, so the stop can take hold only when the step
    // reaches its wait.
    runner->StartCoroutine(runner->StopsItself());
    tw.Run(0.2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(tw.world.RoutineCount(), 0);
}

TEST_F(RoutineTest, StopOneStopAllAndStartOnInactiveObject) {
    Coroutine a = runner->StartCoroutine(runner->Scaled(0.5f));
    runner->StartCoroutine(runner->Real(0.5f));
    runner->StopCoroutine(a);
    tw.Run(0.6);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "real"}));
    runner->StartCoroutine(runner->Scaled(0.5f));
    runner->StartCoroutine(runner->Real(0.5f));
    runner->StopAllCoroutines();
    tw.Run(0.6);
    // Two entries from the first part and the new "begin"; both waits were cancelled before they
    // could log.
    EXPECT_EQ(runner->log.size(), 3u);

    runner->gameObject()->SetActive(false);
    Log::Capture log;
    // On an inactive object the start is refused with a log message, and the handle returned is
    // empty.
    EXPECT_FALSE(runner->StartCoroutine(runner->Scaled(0.1f)));
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenDone) {
    runner->StartCoroutine(runner->Outer());
    tw.Run(0.45);
    EXPECT_TRUE(runner->log.empty());
    // Brings the total to 0.55 s, past the inner wait of 0.5 s; the outer routine then needs no
    // further wait.
    tw.Run(0.1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"inner", "outer"}));

    // Deactivation stops a routine and the one it waits for, after others ended.
    runner->StartCoroutine(runner->Outer());
    // Stops partway through the 0.5 s wait, so both the outer and the inner routine are pending at
    // the deactivation.
    tw.Run(0.2);
    runner->gameObject()->SetActive(false);
    runner->gameObject()->SetActive(true);
    tw.Run(1.0);
    EXPECT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(tw.world.RoutineCount(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    runner->StartCoroutine(runner->Scaled(0.5f));
    Destroy(runner->gameObject());
    tw.Run(1.0);
    EXPECT_EQ(tw.world.RoutineCount(), 0);
}

TEST_F(RoutineTest, ARoutineStoppedOrStartedDuringThePassDoesNotRunInIt) {
    runner->StartCoroutine(runner->Meddler());
    runner->victim = runner->StartCoroutine(runner->Ticker());
    // The meddler was started first, so it runs before the ticker in this pass and can stop it in
    // time.
    tw.Frame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"meddle"})) << "the ticker, stopped, never ticks";
    tw.Frame();
    tw.Frame();
    // Frames was started during the first pass, so its two waits end in the second and the third.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"meddle", "frame1", "frame2"}));
}

TEST_F(RoutineTest, AWaitUntilLetsGoOfItsPredicateWhenItResumes) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    // Gives up the test's own share, so that the weak pointer tells whether the routine still
    // holds the value.
    runner->StartCoroutine(runner->UntilThenFrame(std::move(held)));
    tw.Frame();
    tw.Frame();
    EXPECT_TRUE(runner->log.empty());
    EXPECT_FALSE(watch.expired());
    runner->flag = true;
    tw.Frame();
    EXPECT_EQ(runner->log, std::vector<std::string>{"until"});
    EXPECT_TRUE(watch.expired()) << "the next wait keeps nothing of the predicate";
    runner->flag = false;  // the frame wait does not ask the old predicate
    tw.Frame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"until", "frame"}));
}
