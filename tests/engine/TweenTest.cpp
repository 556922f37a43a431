/*
 * Drives tweens and sequences by stepping a test world by hand, then reads the values back from
 * the target objects. A tween is set up through a chain of calls on its handle, takes its start
 * value when it starts, advances with the frames, and ends by completing, by being killed or along
 * with its target. A sequence puts tweens, gaps and callbacks on one timeline and takes over the
 * tweens it is given. The manager's active count shows whether ended tweens are let go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/internal/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

constexpr float kEps = 1e-4f;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { go = GameObject::Create("Mover"); }
    Transform* t() { return go->transform(); }
    // Runs frames of dt seconds each. The frame length matters as well as the sum, since a long
    // frame can jump over the end of a tween.
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) tw.Frame(dt);
    }

    TestWorld tw;
    GameObject* go;
};

TEST(EaseTest, KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and in-out-quad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    // Unset gives the same 0.75 as out-quad, the curve a tween gets when none is chosen.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InSine, 0.5f, 0.292893f},
        {Ease::OutSine, 0.5f, 0.707107f},  {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::Unset, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
        EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-6f) << static_cast<int>(c.ease);
        EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-6f) << static_cast<int>(c.ease);
    }
    // The back curves overshoot past the end before settling.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.0f);
}

TEST_F(TweenTest, MovesWithTheDefaultOutQuadAndEndsExactlyOnTheTarget) {
    int completions = 0;
    TweenHandle h = Tween::DOMove(t(), {4, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Step(0.25, 2);
    EXPECT_NEAR(t()->position().x, 4 * 0.75f, kEps);  // out-quad at half time
    EXPECT_TRUE(h.IsActive());
    Step(0.25, 2);
    // Compared exactly: the last frame has to set the target value itself, not what the curve
    // rounds to.
    EXPECT_EQ(t()->position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    Step(0.25, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    for (bool complete : {false, true}) {
        t()->SetLocalPosition({0, 0, 0});
        int completions = 0;
        Tween::DOLocalMoveY(t(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Step(0.25);
        // Kill returns how many tweens it ended. A quarter of the way from 0 to 10, a plain kill
        // leaves y at 2.5; a completing one jumps to 10 and runs OnComplete before it returns.
        EXPECT_EQ(Tween::Kill(t(), complete), 1);
        EXPECT_FALSE(Tween::IsTweening(t()));
        EXPECT_NEAR(t()->localPosition().y, complete ? 10.0f : 2.5f, kEps) << complete;
        EXPECT_EQ(completions, complete ? 1 : 0) << complete;
        Step(0.25, 4);
        EXPECT_NEAR(t()->localPosition().y, complete ? 10.0f : 2.5f, kEps) << complete;
    }
}

TEST_F(TweenTest, KillByObjectTakesEveryLinkedTweenButByComponentOnlyItsOwn) {
    auto* group = go->AddComponent<CanvasGroup>();
    Tween::DOScale(t(), 2.0f, 1.0f);
    Tween::DOFade(group, 0.0f, 1.0f);
    // The fade's target is the CanvasGroup, so killing by the transform ends just the scale.
    // Killing by the object reaches both, so the scale is made again first.
    EXPECT_EQ(Tween::Kill(t()), 1);
    EXPECT_TRUE(Tween::IsTweening(group));
    Tween::DOScale(t(), 2.0f, 1.0f);
    EXPECT_EQ(Tween::Kill(go), 2);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

// Many tweens come and go (the manager forgets the keys of the ended ones);
// a tween aimed and linked later, on one of a sequence's objects, still ends
// with its object, deactivated or destroyed.
TEST_F(TweenTest, TweensEndWithTheirObjectsAfterManyCameAndWent) {
    std::vector<GameObject*> others;
    for (int i = 0; i < 300; ++i) {
        others.push_back(GameObject::Create("Other"));
        Tween::DOScale(others.back()->transform(), 2.0f, 0.1f);
    }
    Step(0.2);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);

    GameObject* late = GameObject::Create("Late");
    TweenHandle aimed = Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(late->transform());
    // The sequence scales Mover but is linked to another object. Deactivating that one ends it at
    // once, while the tween of the destroyed object is checked after a frame.
    Sequence linked = Tween::Sequence().Append(Tween::DOScale(t(), 2.0f, 1.0f)).SetLink(others[7]);
    EXPECT_TRUE(Tween::IsTweening(late->transform()));
    others[7]->SetActive(false);
    EXPECT_FALSE(linked.IsActive());
    Destroy(late);
    Step(0.02);
    EXPECT_FALSE(aimed.IsActive());
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

// A component whose Component base is not its first base class.
struct Marker {
    virtual ~Marker() = default;
    int marks = 0;
};
// Marker comes first and has virtual functions, so the Component part lies at another address than
// the Pulse itself. Tweens must be found by the object, not by the raw pointer value.
struct Pulse : Marker, Component {
    float level = 0.0f;
};

TEST_F(TweenTest, GenericTweensAreFoundByTheirTargetWhateverPointerNamesIt) {
    auto* pulse = go->AddComponent<Pulse>();
    Component* asComponent = pulse;
    auto make = [&] {
        return Tween::To([pulse] { return pulse->level; }, [pulse](float v) { pulse->level = v; }, 1.0f, 1.0f)
            .SetTarget(asComponent);
    };
    make();
    EXPECT_TRUE(Tween::IsTweening(pulse));
    EXPECT_EQ(Tween::Kill(pulse), 1);
    TweenHandle h = make();
    // The getter and setter hold a plain pointer to pulse, so a tween that outlived it would touch
    // a dead component.
    Destroy(pulse);  // the component alone goes: its tweens go with it
    Step(0.25);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RealTimeTweensPlayWhileGameTimeIsStopped) {
    GameObject* other = GameObject::Create("Other");
    Tween::DOLocalMoveX(t(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tween::DOLocalMoveX(other->transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    // At scale 0 two frames of 0.25 s take the real-time tween to 0.5 and leave the other at 0. At
    // scale 0.5 the same two frames add 0.5 to the first and 0.25 to the other.
    Time::SetTimeScale(0.0f);
    Step(0.25, 2);
    EXPECT_NEAR(t()->localPosition().x, 0.5f, kEps);
    EXPECT_EQ(other->transform()->localPosition().x, 0.0f);
    Time::SetTimeScale(0.5f);
    Step(0.25, 2);
    EXPECT_NEAR(t()->localPosition().x, 1.0f, kEps);
    EXPECT_NEAR(other->transform()->localPosition().x, 0.25f, kEps);
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, DelayHoldsTheTargetAndTheStartValueIsReadWhenItStarts) {
    Tween::DOLocalMoveX(t(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25);
    EXPECT_EQ(t()->localPosition().x, 0.0f);
    t()->SetLocalPosition({6, 0, 0});  // moved by someone else during the delay
    // This frame just uses up the delay, so x is read as 6 and not yet moved. Half a second later
    // it is 6 + (10 - 6) * 0.5 = 8; a start value read at creation would give 5.
    Step(0.25);
    EXPECT_NEAR(t()->localPosition().x, 6.0f, kEps);
    Step(0.25, 2);
    EXPECT_NEAR(t()->localPosition().x, 8.0f, kEps);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        float at[5];  // x after 0.5, 1.0, 1.5, 2.0 and 2.5 seconds
    };
    // At 1.0 s both types show the end of the first pass, not the start of the next. Restart
    // finishes on 1, yoyo on 0, where its second pass leads back. Completion comes once, at 2.0 s,
    // and not per pass.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 1.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        t()->SetLocalPosition({0, 0, 0});
        int completions = 0;
        TweenHandle h =
            Tween::DOLocalMoveX(t(), 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] {
                ++completions;
            });
        EXPECT_FLOAT_EQ(h.Duration(), 2.0f);
        for (int i = 0; i < 5; ++i) {
            Step(0.25, 2);
            EXPECT_NEAR(t()->localPosition().x, c.at[i], kEps) << static_cast<int>(c.type) << " step " << i;
            EXPECT_EQ(completions, i >= 3 ? 1 : 0) << static_cast<int>(c.type) << " step " << i;
        }
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndCompleteOnTheirEndValue) {
    int completions = 0;
    TweenHandle h =
        Tween::DOScale(t(), 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    EXPECT_EQ(h.Duration(), -1.0f);
    Step(0.1, 50);  // 12.5 passes
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(completions, 0);
    // An endless tween has no last pass, so completing it means taking its end value 1.2, although
    // the yoyo is halfway through a pass here.
    h.Kill(true);
    EXPECT_NEAR(t()->localScale().x, 1.2f, kEps);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    TweenHandle h = Tween::DOLocalMoveX(t(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.25);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // The paused second isn't made up later: the tween goes on from 0.25, and one more frame takes
    // it to 0.5.
    Step(0.25, 4);
    EXPECT_NEAR(t()->localPosition().x, 0.25f, kEps);
    h.Play();
    Step(0.25);
    EXPECT_NEAR(t()->localPosition().x, 0.5f, kEps);
}

TEST_F(TweenTest, SequenceTimingWithAppendJoinInsertIntervalAndCallbacks) {
    std::vector<double> calls;
    double now = 0.0;
    Sequence s = Tween::Sequence();
    // On the timeline x runs from 0 to 1 and Join starts y along with it, until 0.5. The interval
    // fills 1 to 1.5, with a callback at its end. The inserts place z at 0.25 to 0.75 and a
    // callback at 0.75 without making the whole longer. Completion is recorded as a negative time
    // to tell it from the callback in the same frame.
    s.Append(Tween::DOLocalMoveX(t(), 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(Tween::DOLocalMoveY(t(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back(now); })
        .Insert(0.25f, Tween::DOLocalMoveZ(t(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.75f, [&] { calls.push_back(now); })
        .OnComplete([&] { calls.push_back(-now); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 1);  // the nested tweens belong to the sequence

    auto stepTo = [&](double time) {
        while (now < time - 1e-9) {
            // Advanced before the frame, so callbacks record the time at which the frame ends.
            // 0.125 is exact in binary, so the recorded times can be compared with ==.
            now += 0.125;
            Step(0.125);
        }
    };
    stepTo(0.5);
    EXPECT_NEAR(t()->localPosition().x, 0.5f, kEps);
    EXPECT_NEAR(t()->localPosition().y, 1.0f, kEps);
    EXPECT_NEAR(t()->localPosition().z, 0.5f, kEps);
    EXPECT_TRUE(calls.empty());
    stepTo(1.0);
    EXPECT_EQ(calls, std::vector<double>({0.75}));
    EXPECT_EQ(t()->localPosition(), glm::vec3(1, 1, 1));
    stepTo(1.5);
    EXPECT_EQ(calls, std::vector<double>({0.75, 1.5, -1.5}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceItemsInsertedOutOfOrderPlayInTimelineOrder) {
    Sequence s = Tween::Sequence();
    s.Insert(1.0f, Tween::DOLocalMoveX(t(), 3.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(0.0f, Tween::DOLocalMoveX(t(), 1.0f, 1.0f).SetEase(Ease::Linear));
    // The fourth frame runs from 0.9 to 1.2. The first move has to be set to its end at 1 before
    // the second reads its start, which gives 1 + (3 - 1) * 0.5 = 2.
    Step(0.3, 5);  // 1.5 s, with a frame that jumps over the end of the first move
    EXPECT_NEAR(t()->localPosition().x, 2.0f, kEps);  // the second move starts where the first ended
}

TEST_F(TweenTest, SequenceLoopsRewindOnRestartAndPlayBackOnYoyo) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        t()->SetLocalScale(glm::vec3(1.0f));
        t()->SetLocalPosition({0, 0, 0});
        int marks = 0;
        Sequence s = Tween::Sequence();
        s.Append(Tween::DOScale(t(), 2.0f, 0.5f).SetEase(Ease::Linear))
            .Append(Tween::DOLocalMoveX(t(), 1.0f, 0.5f).SetEase(Ease::Linear))
            .InsertCallback(0.0f, [&] { ++marks; })
            .SetLoops(2, type);
        // On restart the second pass is 0.25 s in, with the scale halfway from 1 to 2. On yoyo it
        // is 0.25 s back from the end, at 0.75 on the timeline, where the move is halfway and the
        // scale still full. The callback at 0 runs again when a restart pass begins, but a yoyo
        // pass reaches it at its very end.
        Step(0.25, 5);  // 1.25 s: a quarter into the second pass
        if (type == LoopType::Restart) {
            EXPECT_NEAR(t()->localScale().x, 1.5f, kEps);  // rewound and growing again
            EXPECT_NEAR(t()->localPosition().x, 0.0f, kEps);
            EXPECT_EQ(marks, 2);
        } else {
            EXPECT_NEAR(t()->localScale().x, 2.0f, kEps);  // coming back: the move runs backwards first
            EXPECT_NEAR(t()->localPosition().x, 0.5f, kEps);
            EXPECT_EQ(marks, 1);
        }
        Step(0.25, 3);
        EXPECT_FALSE(s.IsActive());
        EXPECT_NEAR(t()->localScale().x, type == LoopType::Restart ? 2.0f : 1.0f, kEps);
        EXPECT_NEAR(t()->localPosition().x, type == LoopType::Restart ? 1.0f : 0.0f, kEps);
        EXPECT_EQ(marks, 2);
    }
}

TEST_F(TweenTest, SequenceCannotBeChangedOnceItPlaysNorItsTweensKilledAlone) {
    Log::Capture log;
    TweenHandle inner = Tween::DOLocalMoveX(t(), 1.0f, 1.0f);
    Sequence s = Tween::Sequence();
    s.Append(inner);
    // The tween now belongs to the sequence, so this is refused with a warning. The three later
    // changes are refused as well, which makes four warnings and leaves the length at 1.
    inner.Kill();
    EXPECT_TRUE(log.Contains("cannot be killed on its own"));
    Step(0.25);
    s.AppendInterval(5.0f);
    EXPECT_TRUE(log.Contains("already playing"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    s.Append(inner);
    inner.SetDelay(1.0f);  // its length is fixed in the timeline
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

TEST_F(TweenTest, KillingASequenceWithCompletionRunsItsTimelineToTheEnd) {
    std::vector<std::string> calls;
    Sequence s = Tween::Sequence();
    s.Append(Tween::DOLocalMoveX(t(), 1.0f, 1.0f).OnComplete([&] { calls.push_back("move"); }))
        .AppendCallback([&] { calls.push_back("mark"); })
        .Append(Tween::DOScale(t(), 3.0f, 1.0f))
        .OnComplete([&] { calls.push_back("done"); });
    Step(0.25);
    // The rest of the timeline runs inside this call, with no frame after it. Callbacks keep
    // timeline order, and the sequence's own OnComplete comes last.
    s.Kill(true);
    EXPECT_EQ(calls, std::vector<std::string>({"move", "mark", "done"}));
    EXPECT_EQ(t()->localPosition().x, 1.0f);
    EXPECT_EQ(t()->localScale(), glm::vec3(3.0f));
}

TEST_F(TweenTest, DeactivatingOrDestroyingTheTargetKillsItsTweensWithoutCompleting) {
    int completions = 0;
    GameObject* child = GameObject::Create("Child", t());
    TweenHandle parentTween = Tween::DOLocalMoveX(t(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle childTween =
        Tween::DOLocalMoveX(child->transform(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(0.25);
    // Remembered to show that switching the object on again doesn't revive the ended tween.
    const float x = t()->localPosition().x;
    go->SetActive(false);  // the child goes inactive with it
    EXPECT_FALSE(parentTween.IsActive());
    EXPECT_FALSE(childTween.IsActive());
    go->SetActive(true);
    Step(0.25, 8);
    EXPECT_EQ(t()->localPosition().x, x);
    EXPECT_EQ(completions, 0);

    TweenHandle h = Tween::DOScale(child->transform(), 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Destroy(child);
    Step(0.25);
    EXPECT_FALSE(h.IsActive());
    Step(0.25, 8);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CallbacksMayEndTheirOwnTweenOrDeactivateTheirTarget) {
    // OnUpdate kills its own tween: with completion OnComplete runs once.
    int completions = 0;
    // Declared first and captured by reference, so that the callbacks see the handle assigned once
    // the chain is built. It has to live as long as they can run.
    TweenHandle self;
    self = Tween::DOLocalMoveX(t(), 1.0f, 1.0f)
               .SetEase(Ease::Linear)
               .OnUpdate([&] { self.Kill(true); })
               .OnComplete([&] {
                   ++completions;
                   self.Kill(true);  // again, from inside its own completion
               });
    Step(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(t()->localPosition().x, 1.0f, kEps);

    // OnComplete deactivates the target, which also ends a second tween on it.
    int otherCompletions = 0;
    Tween::DOScale(t(), 2.0f, 0.25f).OnComplete([&] { go->SetActive(false); });
    // This would complete in the fourth frame below, but the scale ends in the first and
    // deactivates the object, so the count stays 0.
    Tween::DOLocalMoveY(t(), 5.0f, 1.0f).OnComplete([&] { ++otherCompletions; });
    Step(0.25, 4);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(otherCompletions, 0);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);

    // A sequence callback that kills the sequence stops it where it is.
    go->SetActive(true);
    t()->SetLocalPosition({0, 0, 0});
    Sequence s = Tween::Sequence();
    // The callback sits at time 0, ahead of the move, so the move doesn't get to change x. s is
    // captured by reference and must outlive the sequence.
    s.AppendCallback([&] { s.Kill(); }).Append(Tween::DOLocalMoveX(t(), 1.0f, 1.0f));
    Step(0.25, 4);
    EXPECT_EQ(t()->localPosition().x, 0.0f);
}

// A system that makes the first tween of the world from inside its own hook,
// as contact callbacks do when an obstacle breaks.
struct BreakerSystem : IWorldSystem {
    explicit BreakerSystem(World&) {}
    void BeginFrame() override {
        // made keeps later frames from starting the scale again; without it each frame would add
        // another tween.
        if (target && !made) {
            made = true;
            Tween::DOScale(target, 0.0f, 0.5f);
        }
    }
    Transform* target = nullptr;
    bool made = false;
};

struct QuietSystem : IWorldSystem {
    explicit QuietSystem(World&) {}
};

TEST(TweenSystemTest, TheFirstTweenMayBeMadeFromInsideAnotherSystemsHook) {
    TestWorld tw;
    auto& breaker = tw.world.GetSystem<BreakerSystem>();
    tw.world.GetSystem<QuietSystem>();  // a system after it, so the list is walked on
    breaker.target = GameObject::Create("Debris")->transform();
    tw.Run(1.0);
    EXPECT_TRUE(breaker.made);
    EXPECT_EQ(breaker.target->localScale(), glm::vec3(0.0f));
}

TEST_F(TweenTest, TweenMadeInACallbackStartsOnTheNextFrame) {
    Tween::DOLocalMoveX(t(), 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        Tween::DOLocalMoveX(t(), 0.0f, 0.25f).SetEase(Ease::Linear);
    });
    Step(0.25);
    EXPECT_NEAR(t()->localPosition().x, 1.0f, kEps);
    // The second tween had no part in the frame that made it. Its first 0.125 of 0.25 s puts it
    // halfway from 1 to 0.
    Step(0.125);
    EXPECT_NEAR(t()->localPosition().x, 0.5f, kEps);
}

TEST_F(TweenTest, HelpersDriveTheirTargets) {
    GameObject* ui = GameObject::Create("Widget", nullptr, true);
    auto* rect = dynamic_cast<RectTransform*>(ui->transform());
    auto* group = ui->AddComponent<CanvasGroup>();
    auto* image = ui->AddComponent<Image>();
    auto* slider = GameObject::Create("Slider", nullptr, true)->AddComponent<Slider>();
    auto material = std::make_shared<Material>("Fill");
    float generic = 2.0f;
    // From 350 to 10 the short way is 20 degrees, so halfway is 0; blending the plain numbers
    // would give 180.
    t()->SetEulerAngles({0, 350, 0});

    const float d = 1.0f;
    Tween::DOFade(group, 0.0f, d).SetEase(Ease::Linear);
    Tween::DOFade(image, 0.5f, d).SetEase(Ease::Linear);
    Tween::DOFillAmount(image, 0.0f, d).SetEase(Ease::Linear);
    Tween::DOValue(slider, 1.0f, d).SetEase(Ease::Linear);
    Tween::DOAnchorPos(rect, {100, -50}, d).SetEase(Ease::Linear);
    Tween::DOSizeDelta(rect, {300, 300}, d).SetEase(Ease::Linear);
    Tween::DOFloat(material, "_FillAmount", 1.0f, d).SetEase(Ease::Linear);
    Tween::DORotate(t(), {0, 10, 0}, d).SetEase(Ease::Linear);
    Tween::DOJump(t(), {2, 0, 0}, 1.0f, 1, d).SetEase(Ease::Linear);
    Tween::To([&] { return generic; }, [&](float v) { generic = v; }, 4.0f, d).SetEase(Ease::Linear);

    // Halfway through the linear runs: image alpha from 1 to 0.5 is at 0.75, sizeDelta from 100 to
    // 300 at 200, and generic from 2 to 4 at 3. The single jump is at x 1 and at its full height
    // of 1.
    Step(0.25, 2);
    EXPECT_NEAR(group->alpha(), 0.5f, kEps);
    EXPECT_NEAR(image->color.a, 0.75f, kEps);
    EXPECT_NEAR(image->fillAmount(), 0.5f, kEps);
    EXPECT_NEAR(slider->value(), 0.5f, kEps);
    EXPECT_NEAR(rect->anchoredPosition().x, 50.0f, kEps);
    EXPECT_NEAR(rect->sizeDelta().x, 200.0f, kEps);
    EXPECT_NEAR(material->GetFloat("_FillAmount"), 0.5f, kEps);
    EXPECT_NEAR(t()->eulerAngles().y, 0.0f, 0.01f);  // the short way through 360
    EXPECT_NEAR(t()->position().x, 1.0f, kEps);
    EXPECT_NEAR(t()->position().y, 1.0f, kEps);  // the top of the arc
    EXPECT_NEAR(generic, 3.0f, kEps);
    EXPECT_TRUE(Tween::IsTweening(material.get()));

    // This drops the test's own reference, so the tween must not keep the material alive itself.
    // The other tweens run on to their ends.
    material.reset();  // a released material ends its tween quietly
    Step(0.25, 2);
    EXPECT_NEAR(t()->position().y, 0.0f, kEps);
    EXPECT_NEAR(group->alpha(), 0.0f, kEps);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

}  // namespace
