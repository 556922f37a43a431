/*
 * Checks the order in which a world calls the hooks of components and systems, and what becomes of
 * objects that are switched, destroyed, re-parented or caught in a scene change. The helper
 * components write to one shared event log or raise a counter, and a test compares these with the
 * expected sequence after it has acted on the world or run frames. The fixture clears the log
 * before each test, and tests that look at a later part clear it again themselves. Compile-time
 * checks pin down which frame hooks are found for a class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {
// Shared by all helper classes, so that the order of hooks across different objects shows in one
// sequence.
std::vector<std::string> g_events;

// Hooks that run on a change are logged by name, while those that run again and again are counted,
// so the log stays short enough to compare whole.
class Probe : public Component {
public:
    // Read when a hook runs. On an active object Awake and OnEnable run inside AddComponent, so a
    // tag set on the returned pointer comes too late for them and they log as "p".
    std::string tag = "p";
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void FixedUpdate() override { ++fixedCount; }
    void Update() override { ++updateCount; }
    void LateUpdate() override { ++lateCount; }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
    int fixedCount = 0, updateCount = 0, lateCount = 0;
};

// Looks its peer up in Awake: works only if the peer exists by then.
class Seeker : public Component {
public:
    void Awake() override { found = FindObjectOfType<Probe>(); }
    Probe* found = nullptr;
};

// Leaves something behind when it goes, as a service that makes an object
// while it is unhooked does.
class Heir : public Component {
public:
    // Read in OnDestroy, so it may be set at any time before the object goes.
    bool persistent = false;
    void OnDestroy() override {
        GameObject* left = GameObject::Create("LeftBehind");
        if (persistent) DontDestroyOnLoad(left);
        // The tag is set after Awake and OnEnable have run, so of this probe's hooks it is the
        // later ones, OnDestroy above all, that log as "left".
        left->AddComponent<Probe>()->tag = "left";
    }
};

// Turns another object off when it is turned off, and on when it is turned
// on: an activity change inside another.
class Chain : public Component {
public:
    // Still empty during the first OnEnable, which runs inside AddComponent before a test can set
    // it; hence the null checks in both hooks.
    Ref<GameObject> other;
    void OnEnable() override {
        g_events.push_back("chain.OnEnable");
        if (GameObject* go = other.Get()) go->SetActive(true);
    }
    void OnDisable() override {
        g_events.push_back("chain.OnDisable");
        if (GameObject* go = other.Get()) go->SetActive(false);
    }
};

// The frame hooks come from the class: its own, a base's, or kept out of
// reach (protected); the world calls those and no others.
class Stepper : public Component {
public:
    std::string tag;
    // Null means that Update only logs. Once set, it is enabled again on every Update.
    Component* enableOnUpdate = nullptr;
    void Update() override {
        g_events.push_back(tag + ".Update");
        if (enableOnUpdate) enableOnUpdate->SetEnabled(true);
    }
};
// Has a Start but no per-frame hook, so its Start has to be called without an Update to go with
// it.
class Starter : public Component {
public:
    void Start() override { g_events.push_back("starter.Start"); }
};
class Follower : public Component {
public:
    int lateCount = 0;

protected:
    void LateUpdate() override { ++lateCount; }
};
// Overrides nothing itself: its LateUpdate has to be found through the base class.
class FollowerHeir : public Follower {};
// World systems with some hooks of their own; the first makes the second
// in its first BeginFrame, the third keeps its hook out of reach.
class LateSystem : public IWorldSystem {
public:
    explicit LateSystem(World&) {}
    void BeginFrame() override { g_events.push_back("late.BeginFrame"); }
    void AfterRoutines() override { g_events.push_back("late.AfterRoutines"); }
};
class EarlySystem : public IWorldSystem {
public:
    explicit EarlySystem(World& world) : _world(world) {}
    void BeginFrame() override {
        g_events.push_back("early.BeginFrame");
        // Asking for a system creates it if need be, so the first call adds one to the world in
        // the middle of the BeginFrame pass.
        _world.GetSystem<LateSystem>();
    }

private:
    World& _world;
};
class HiddenSystem : public IWorldSystem {
public:
    explicit HiddenSystem(World&) {}

private:
    // Access is checked on the static type of a call, so a call through IWorldSystem still reaches
    // this private override.
    void AfterRoutines() override { g_events.push_back("hidden.AfterRoutines"); }
};

// Every frame hook throws.
class Faulty : public Component {
public:
    // Each hook throws its own text, so the log shows which of them a message came from.
    void FixedUpdate() override { throw std::runtime_error("fixed"); }
    void Update() override { throw std::runtime_error("update"); }
    void LateUpdate() override { throw std::runtime_error("late"); }
};
// The result is a set of bits, one for each frame hook that the class or a base of it overrides.
// Start counts as one of them; Awake, OnEnable, OnDisable and OnDestroy do not, which is why
// Seeker gives 0 and Probe gives four bits.
static_assert(FrameHooksOf<Stepper>() == Component::kUpdate);
static_assert(FrameHooksOf<Starter>() == Component::kStart);
static_assert(FrameHooksOf<Follower>() == Component::kLateUpdate);
static_assert(FrameHooksOf<FollowerHeir>() == Component::kLateUpdate);
static_assert(FrameHooksOf<Probe>() ==
              (Component::kStart | Component::kFixedUpdate | Component::kUpdate | Component::kLateUpdate));
static_assert(FrameHooksOf<Seeker>() == 0);

class CoreTest : public ::testing::Test {
protected:
    // Cleared at the start and not at the end, because the previous test's world may still log
    // OnDestroy lines while it is torn down, after that test's body.
    void SetUp() override { g_events.clear(); }
    TestWorld tw;
};
}  // namespace

TEST_F(CoreTest, SceneObjectsAllExistBeforeTheirHooksRun) {
    Seeker* seeker = nullptr;
    // The seeker is added before the probe it looks for. If Awake ran inside AddComponent here, as
    // it does outside a scene load, it would find nothing; so the hooks have to wait until the
    // whole builder has run.
    tw.world.RegisterScene(1, "Race", [&](Scene&) {
        seeker = GameObject::Create("Seeker")->AddComponent<Seeker>();
        GameObject::Create("Probe")->AddComponent<Probe>();
    });
    tw.world.LoadScene(1);
    // Also shows that LoadScene runs the builder before it returns; the assertion stops the test
    // before a null pointer is read.
    ASSERT_NE(seeker, nullptr);
    EXPECT_NE(seeker->found, nullptr);
}

TEST_F(CoreTest, LifecycleOrderAndStartOnlyWhenEnabled) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    // An active object's component gets these two inside AddComponent, while Start waits for a
    // frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    auto* q = GameObject::Create("B")->AddComponent<Probe>();
    q->tag = "q";
    q->SetEnabled(false);
    tw.Frame();
    // A disabled component gets neither Start nor Update, so p's Start is the last entry.
    EXPECT_EQ(g_events.back(), "p.Start");
    EXPECT_EQ(p->updateCount, 1);
    EXPECT_EQ(q->updateCount, 0);
    q->SetEnabled(true);
    tw.Frame();
    // SetEnabled has logged q.OnEnable; the Start that was held back follows in the next frame,
    // before the first Update, so the count is already 1.
    EXPECT_EQ(g_events.back(), "q.Start");
    EXPECT_EQ(q->updateCount, 1);
}

TEST_F(CoreTest, HooksComeFromTheClassAndStartKeepsItsPlaceAmongTheUpdates) {
    auto* first = GameObject::Create("First")->AddComponent<Stepper>();
    first->tag = "first";
    auto* starter = GameObject::Create("Starter")->AddComponent<Starter>();
    // Disabled before any frame has run, so its Start is still due when it is enabled later.
    starter->SetEnabled(false);
    GameObject::Create("Last")->AddComponent<Stepper>()->tag = "last";
    auto* heir = GameObject::Create("Heir")->AddComponent<FollowerHeir>();
    tw.Frame();
    // No starter.Start yet, and the two Updates come in the order in which the components were
    // added.
    EXPECT_EQ(g_events, (std::vector<std::string>{"first.Update", "last.Update"}));
    EXPECT_EQ(heir->lateCount, 1);

    // Enabled by an earlier Update: its Start runs at its own place in the
    // frame, before the Updates of those attached after it.
    g_events.clear();
    first->enableOnUpdate = starter;
    tw.Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"first.Update", "starter.Start", "last.Update"}));
    EXPECT_EQ(heir->lateCount, 2);
}

TEST_F(CoreTest, ActivationIsHierarchical) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    auto* probe = child->AddComponent<Probe>();
    g_events.clear();
    // Changes the parent's own flag; the child turns inactive through its parent, and its
    // component hears of it inside this call.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_events, std::vector<std::string>{"p.OnDisable"});
    tw.Frame();
    EXPECT_EQ(probe->updateCount, 0);
    parent->SetActive(true);
    EXPECT_EQ(g_events.back(), "p.OnEnable");
}

// The outer change reaches every component below it, before and after the
// one whose hook changes another subtree, and each hook runs once.
TEST_F(CoreTest, AnActivityChangeInsideAHookLeavesTheOuterChangeWhole) {
    GameObject* outer = GameObject::Create("Outer");
    GameObject* inner = GameObject::Create("Inner");
    outer->AddComponent<Probe>()->tag = "first";
    GameObject* middle = GameObject::Create("Middle", outer->transform());
    // Set after AddComponent, so the chain's first OnEnable found no object to switch.
    middle->AddComponent<Chain>()->other = inner;
    // Placed below the object that carries the chain, so the outer change reaches it after the
    // chain's hook has run.
    GameObject::Create("Last", middle->transform())->AddComponent<Probe>()->tag = "last";
    inner->AddComponent<Probe>()->tag = "a";
    GameObject::Create("InnerChild", inner->transform())->AddComponent<Probe>()->tag = "b";
    g_events.clear();

    outer->SetActive(false);
    // The inner objects a and b stand between chain and last: the nested change runs to its end
    // inside the hook, and the outer one then goes on where it was.
    EXPECT_EQ(g_events, (std::vector<std::string>{"first.OnDisable", "chain.OnDisable", "a.OnDisable",
                                                  "b.OnDisable", "last.OnDisable"}));
    g_events.clear();
    outer->SetActive(true);
    // Switching on visits parents before children too; it does not reverse the order of switching
    // off.
    EXPECT_EQ(g_events, (std::vector<std::string>{"first.OnEnable", "chain.OnEnable", "a.OnEnable",
                                                  "b.OnEnable", "last.OnEnable"}));
}

TEST_F(CoreTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("Late");
    go->SetActive(false);
    go->AddComponent<Probe>();
    // Not even Awake runs for a component that is added to an inactive object.
    EXPECT_TRUE(g_events.empty());
    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(CoreTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("Doomed");
    auto* probe = go->AddComponent<Probe>();
    Ref<Probe> ref(probe);
    Ref<GameObject> goRef(go);
    g_events.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still answers until the frame ends
    EXPECT_EQ(go->name(), "Doomed");
    tw.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // The doomed object still takes part in its last frame, so its pending Start runs, and
    // OnDisable comes before OnDestroy when the frame ends.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Start", "p.OnDisable", "p.OnDestroy"}));
}

// The objects made after a destruction take the destroyed ones' places in the
// lifetime table: a reference to a destroyed object stays empty all the same,
// and references to the newcomers, also through an interface, read them.
TEST_F(CoreTest, ReferencesToDestroyedObjectsStayEmptyWhenNewObjectsTakeTheirPlaces) {
    struct Named {
        virtual ~Named() = default;
    };
    // Named is the second base, so a Named pointer generally holds another address than the
    // Component pointer of the same object. A Ref made from either must still follow that one
    // object's life.
    struct NamedProbe : Component, Named {};
    std::vector<Ref<GameObject>> gone;
    std::vector<Ref<Named>> goneByInterface;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Old");
        gone.emplace_back(go);
        goneByInterface.emplace_back(go->AddComponent<NamedProbe>());
        Destroy(go);
    }
    tw.Frame();
    std::vector<Ref<GameObject>> fresh;
    std::vector<Ref<Named>> freshByInterface;
    // Twice as many as were destroyed, so that there are enough newcomers to take up every freed
    // place.
    for (int i = 0; i < 8; ++i) {
        GameObject* go = GameObject::Create("New");
        fresh.emplace_back(go);
        freshByInterface.emplace_back(go->AddComponent<NamedProbe>());
    }
    for (size_t i = 0; i < gone.size(); ++i) {
        EXPECT_FALSE(gone[i]) << i;
        EXPECT_FALSE(goneByInterface[i]) << i;
    }
    for (size_t i = 0; i < fresh.size(); ++i) {
        // An assertion, because the next line reads through the reference.
        ASSERT_TRUE(fresh[i]) << i;
        EXPECT_EQ(fresh[i]->name(), "New");
        EXPECT_TRUE(freshByInterface[i]) << i;
    }
    // A null pointer given through the interface makes an empty reference, just like a
    // default-constructed one.
    EXPECT_FALSE(Ref<Named>(static_cast<Named*>(nullptr)));
    EXPECT_FALSE(Ref<GameObject>());
}

TEST_F(CoreTest, FixedStepsRunOnScaledTime) {
    auto* probe = GameObject::Create("A")->AddComponent<Probe>();
    tw.Run(1.0);
    // 50 steps in a second mean one every 0.02 s; the tolerance of 1 allows for a step that falls
    // on the edge of the run.
    EXPECT_NEAR(probe->fixedCount, 50, 1);
    Time::SetTimeScale(0.0f);
    const int before = probe->fixedCount;
    tw.Run(1.0);
    EXPECT_EQ(probe->fixedCount, before);
    // Update goes on at time scale 0: two runs of one second give 120 calls, which is 60 frames a
    // second.
    EXPECT_EQ(probe->updateCount, 120);
}

TEST_F(CoreTest, SceneLoadCompletesOnALaterFrameAndKeepsPersistentObjects) {
    tw.world.RegisterScene(0, "Boot", [](Scene&) { GameObject::Create("BootThing"); });
    tw.world.RegisterScene(1, "Race", [](Scene&) { GameObject::Create("RaceThing"); });
    tw.world.LoadScene(0);
    GameObject* shell = GameObject::Create("Shell");
    // The shell was made while Boot was the active scene, so without this call it would go along
    // with BootThing.
    DontDestroyOnLoad(shell);
    Ref<GameObject> bootThing(tw.world.Find("BootThing"));
    auto op = SceneManager::LoadSceneAsync(1);
    // The call only asks for the load: until frames run, the old scene and references into it stay
    // as they are.
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(bootThing);
    tw.Frame();
    tw.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(bootThing);
    EXPECT_NE(tw.world.Find("RaceThing"), nullptr);
    EXPECT_NE(tw.world.Find("Shell"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

TEST_F(CoreTest, InstantiateRunsAwakeAndOnEnableInsideTheCall) {
    Prefab prefab{"Thing", [](GameObject& root) {
                      // The seeker is added before the probe, so its peer is missing at this
                      // point. It is found all the same, which means the hooks run after the
                      // builder is done but before Instantiate returns.
                      GameObject* child = GameObject::Create("Child", root.transform());
                      child->AddComponent<Seeker>();
                      root.AddComponent<Probe>();
                  }};
    GameObject* go = Instantiate(prefab);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    EXPECT_NE(go->GetComponentInChildren<Seeker>()->found, nullptr);
}

TEST_F(CoreTest, FindSkipsInactiveUnlessAsked) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
    // The search skips inactive objects even when it begins at the inactive object itself.
    EXPECT_EQ(hidden->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(hidden->GetComponentInChildren<Probe>(true), nullptr);
}

TEST_F(CoreTest, ReparentingKeepsWorldPosition) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({1, 2, 3});
    a->transform()->SetLocalScale(glm::vec3(2.0f));
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({5, 5, 5});
    b->transform()->SetParent(a->transform());
    EXPECT_NEAR(b->transform()->position().x, 5.0f, 1e-5f);
    // World x is 5, the parent stands at 1 and scales by 2, so the local value is (5 - 1) / 2 = 2.
    EXPECT_NEAR(b->transform()->localPosition().x, 2.0f, 1e-5f);
    EXPECT_EQ(a->transform()->childCount(), 1);
    b->transform()->SetParent(nullptr);
    // Under the parent the local z was (5 - 3) / 2 = 1; detaching has to turn it back into the
    // world value 5.
    EXPECT_NEAR(b->transform()->position().z, 5.0f, 1e-5f);
}

// A watched transform goes on its list once when its world values may have
// changed, whichever transform above it changed and however stale the chain
// was (nothing here reads a world value), and again only after its report
// was taken.
TEST_F(CoreTest, ChangeReportsReachAWatchedTransformFromAnyParent) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    Transform* below = GameObject::Create("Below", leaf)->transform();
    Transform* sibling = GameObject::Create("Sibling", mid)->transform();
    Transform* otherRoot = GameObject::Create("OtherRoot")->transform();
    std::vector<Transform*> moved;
    int record = 0;  // what the list's owner keeps of the transform
    // From here on the transform holds a pointer to the list and one to the record, both locals of
    // this test.
    leaf->ReportChangesTo(&moved, &record);
    EXPECT_EQ(moved, std::vector<Transform*>{leaf});  // at once
    EXPECT_EQ(leaf->changeTag(), &record);
    leaf->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(moved.size(), 1u);  // once until taken

    struct Case {
        const char* name;
        std::function<void()> change;
        bool reported;
    };
    // The cases share one tree and run in this order, so each starts from what the earlier ones
    // left. A value that should be reported has to differ from the current one, since setting the
    // same bits again reports nothing; the two that re-parent change the tree and come last.
    const std::vector<Case> cases = {
        {"own position",
         [&] {
             leaf->SetLocalPosition({2, 0, 0});
         },
         true},
        {"own rotation",
         [&] {
             leaf->SetLocalEulerAngles({0, 90, 0});
         },
         true},
        {"own scale",
         [&] {
             leaf->SetLocalScale({2, 2, 2});
         },
         true},
        {"parent position",
         [&] {
             mid->SetLocalPosition({0, 1, 0});
         },
         true},
        {"root rotation",
         [&] {
             root->SetRotation(EulerToQuat({0, 0, 30}));
         },
         true},
        {"root twice",
         [&] {
             root->SetPosition({0, 0, 1}), root->SetPosition({0, 0, 2});
         },
         true},
        {"root then parent",
         [&] {
             root->SetPosition({0, 0, 3}), mid->SetLocalPosition({0, 2, 0});
         },
         true},
        {"root scale",
         [&] {
             root->SetLocalScale({1, 3, 1});
         },
         true},
        {"the same bits again", [&] { leaf->SetLocalPosition(leaf->localPosition()); }, false},
        {"a child",
         [&] {
             below->SetLocalPosition({5, 5, 5});
         },
         false},
        {"a sibling",
         [&] {
             sibling->SetLocalPosition({4, 4, 4});
         },
         false},
        {"parent re-parented", [&] { mid->SetParent(otherRoot); }, true},
        {"re-parented itself", [&] { leaf->SetParent(sibling, false); }, true},
    };
    for (const Case& c : cases) {
        // Taking the report allows the transform to be listed again. Clearing the list alone would
        // not be enough: the transform would count as still listed and the next change would add
        // nothing.
        leaf->TakeChangeReport();
        moved.clear();
        c.change();
        EXPECT_EQ(moved.size(), c.reported ? 1u : 0u) << c.name;
    }

    // Ends the watch while the list still exists. The transforms belong to the fixture's world and
    // live on after this function, when the list is gone.
    leaf->ReportChangesTo(nullptr);
    EXPECT_EQ(leaf->changeTag(), nullptr);
    moved.clear();
    root->SetPosition({9, 9, 9});
    EXPECT_TRUE(moved.empty());
}

// An object made by an OnDestroy while its scene goes is torn down with the
// rest (its own OnDestroy runs) and is never freed before that: on a scene
// load, and at the world's end, in the persistent scene as in the other.
TEST_F(CoreTest, ObjectsMadeWhileTheirSceneGoesAreTornDownToo) {
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "made by a persistent object at the world's end" : "made on a scene load");
        g_events.clear();
        {
            // A world of its own in an inner block, so that its end comes before the last checks
            // of the round.
            TestWorld own;
            own.world.RegisterScene(0, "Boot", [&](Scene&) {
                GameObject::Create("Other")->AddComponent<Probe>();
                auto* heir = GameObject::Create("Heir")->AddComponent<Heir>();
                heir->persistent = persistent;
                if (persistent) DontDestroyOnLoad(heir->gameObject());
            });
            own.world.RegisterScene(1, "Race", [](Scene&) {});
            own.world.LoadScene(0);
            // Tears down Boot. A plain heir goes now, and the object it leaves behind must be gone
            // as well before the call returns. A persistent heir survives, so nothing has been
            // left behind yet and the count below is 0.
            own.world.LoadScene(1);
            EXPECT_EQ(own.world.Find("LeftBehind"), nullptr);
            EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "left.OnDestroy"), persistent ? 0 : 1);
        }
        // The block has ended, so the persistent heir and what it left have gone with the world.
        // Exactly one means that the newcomer was torn down, and not twice.
        EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "left.OnDestroy"), 1);
        // This one comes from "Other"; the probe left behind logs its end under its own tag.
        EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "p.OnDestroy"), 1);
    }
}

TEST_F(CoreTest, AFrameHookThatThrowsIsLoggedAndTheOthersStillRun) {
    // Added before the probe, so an exception that escaped from it would keep the probe's hooks
    // from running.
    GameObject::Create("Faulty")->AddComponent<Faulty>();
    auto* after = GameObject::Create("After")->AddComponent<Probe>();
    Log::Capture log;
    tw.Frame(0.05);
    tw.Frame(0.05);
    EXPECT_EQ(after->updateCount, 2);
    EXPECT_EQ(after->lateCount, 2);
    // Two frames of 0.05 s make 0.1 s, room for five steps of 0.02 s; one fewer is accepted.
    EXPECT_GE(after->fixedCount, 4);
    EXPECT_TRUE(log.Contains("FixedUpdate of 'Faulty' threw: fixed"));
    EXPECT_TRUE(log.Contains("Update of 'Faulty' threw: update"));
    EXPECT_TRUE(log.Contains("LateUpdate of 'Faulty' threw: late"));
    // One error for each throw: two Updates, two LateUpdates, and as many FixedUpdates as the
    // probe counted, since both components get the same steps.
    EXPECT_EQ(log.Count(LogLevel::Error), 2 + 2 + after->fixedCount);
}

TEST_F(CoreTest, SystemsGetTheHooksTheirClassHasInCreationOrderAndOneMadeInAHookJoinsIt) {
    tw.world.GetSystem<EarlySystem>();
    tw.world.GetSystem<HiddenSystem>();
    tw.Frame();
    // LateSystem is made during the BeginFrame pass and still gets its BeginFrame in it.
    // HiddenSystem was made earlier, so it comes first in AfterRoutines.
    EXPECT_EQ(g_events, (std::vector<std::string>{"early.BeginFrame", "late.BeginFrame",
                                                  "hidden.AfterRoutines", "late.AfterRoutines"}));
}
