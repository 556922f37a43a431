// Contacts and trigger overlaps: when they begin and end, who hears them, and
// what happens when colliders are disabled, deactivated or destroyed.

#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "TestWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/internal/PhysicsWorld.h"

using namespace Engine;
using namespace PhysicsFixtures;

namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

// A track of three boxes, tops at y = 0.5, spanning z = -2 .. 10.
void MakeTrack() {
    // The boxes are 4 long with centres 4 apart, so they meet face to face at z = 2 and z = 6
    // without a gap or a step.
    MakeBox("A", {0, 0, 0}, {2, 1, 4});
    MakeBox("B", {0, 0, 4}, {2, 1, 4});
    MakeBox("C", {0, 0, 8}, {2, 1, 4});
}

// Has no behaviour; a test looks it up to see whether a destroyed object can still be queried.
class Marker : public Component {};

// Both callbacks write to one list, so the order of its entries is the order of the calls.
class PhaseProbe : public Component {
public:
    void Update() override { log.push_back("update"); }
    void OnCollisionEnter(const Collision& c) override {
        // The suffix keeps a callback sent during the step from matching a search for the plain
        // "enter Floor".
        log.push_back("enter " + c.gameObject->name() + (Time::inFixedTimeStep() ? " inside step" : ""));
    }
    std::vector<std::string> log;
};

}  // namespace

TEST(PhysicsContacts, CapsuleSlidingAlongTrackBeginsAndEndsOncePerSegment) {
    TestWorld tw;
    MakeTrack();
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, -1.5f});
    auto* recorder = racer->gameObject()->AddComponent<Recorder>();
    racer->gameObject()->AddComponent<Driver>()->velocity = {0, 0, 2};
    tw.Run(6.0, kStep);  // reaches z = 10.5: off the end of C and falling

    for (const char* segment : {"A", "B", "C"}) {
        // An entry names the other object first and the listener's own collider after "via".
        EXPECT_EQ(recorder->Count(std::string("collision-enter ") + segment + " via Racer"), 1) << segment;
        EXPECT_EQ(recorder->Count(std::string("collision-exit ") + segment + " via Racer"), 1) << segment;
    }
    // On each seam the next segment begins before the last one ends.
    const std::vector<std::string> expected = {"collision-enter A via Racer", "collision-enter B via Racer",
                                               "collision-exit A via Racer",  "collision-enter C via Racer",
                                               "collision-exit B via Racer",  "collision-exit C via Racer"};
    // Comparing the whole log also fails on an extra event, which the counts above would miss.
    EXPECT_EQ(recorder->log, expected);
    EXPECT_GT(racer->transform()->position().z, 10.2f);  // its capsule has left the last box
}

TEST(PhysicsContacts, BodyOfTwoBoxesSlidingAlongTrackBeginsAndEndsOncePerWheel) {
    TestWorld tw;
    MakeTrack();
    auto* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 0.5f, -1.5f});
    // Without this the cart could tip, and a wheel could lift off and touch the same segment
    // twice.
    cart->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    // MakeBox takes a world position even when a parent is given. The wheels are 0.2 high with
    // centres at y = 0.6, so their undersides start level with the track's top at 0.5.
    MakeBox("W1", {-0.3f, 0.6f, -1.5f}, {0.2f, 0.2f, 0.2f}, cart->transform());
    MakeBox("W2", {0.3f, 0.6f, -1.5f}, {0.2f, 0.2f, 0.2f}, cart->transform());
    // The recorder sits on the cart, which has no collider of its own, and still hears the
    // contacts of both wheels.
    auto* recorder = cart->AddComponent<Recorder>();
    cart->AddComponent<Driver>()->velocity = {0, 0, 2};
    tw.Run(6.0, kStep);
    for (const char* segment : {"A", "B", "C"})
        for (const char* wheel : {"W1", "W2"}) {
            const std::string pair = std::string(segment) + " via " + wheel;
            EXPECT_EQ(recorder->Count("collision-enter " + pair), 1) << pair;
            EXPECT_EQ(recorder->Count("collision-exit " + pair), 1) << pair;
        }
    // 3 segments x 2 wheels x one enter and one exit = 12, so nothing else was reported.
    EXPECT_EQ(recorder->log.size(), 12u);
}

TEST(PhysicsContacts, BothSidesHearTheContactWithTheirOwnView) {
    TestWorld tw;
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    auto* floorRecorder = floor->gameObject()->AddComponent<Recorder>();
    // Starts 0.1 above the floor's top, so the contact begins during the run. That fall takes
    // about 0.14 s of the 0.5 s.
    Rigidbody* racer = MakeRacer("Racer", {0, 0.6f, 0});
    auto* racerRecorder = racer->gameObject()->AddComponent<Recorder>();
    tw.Run(0.5, kStep);

    // A single entry: while the racer rests, the contact is not broken and made again.
    EXPECT_EQ(floorRecorder->log, std::vector<std::string>{"collision-enter Racer via Floor"});
    ASSERT_EQ(racerRecorder->enters.size(), 1u);
    ASSERT_EQ(floorRecorder->enters.size(), 1u);
    const Collision& seenByRacer = racerRecorder->enters[0];
    EXPECT_EQ(seenByRacer.collider, floor);
    EXPECT_EQ(seenByRacer.gameObject, floor->gameObject());
    // The floor is static and has no body, so a listener has to expect null here.
    EXPECT_EQ(seenByRacer.rigidbody, nullptr);
    ASSERT_FALSE(seenByRacer.contacts.empty());
    EXPECT_GT(seenByRacer.contacts[0].normal.y, 0.9f);  // from the floor towards the racer
    const Collision& seenByFloor = floorRecorder->enters[0];
    // thisCollider is the listener's own collider, where collider is the other one.
    EXPECT_EQ(seenByFloor.thisCollider, floor);
    EXPECT_EQ(seenByFloor.rigidbody, racer);
    ASSERT_FALSE(seenByFloor.contacts.empty());
    // The same contact seen from the other side: the normal points towards whoever hears it, so
    // the sign is reversed.
    EXPECT_LT(seenByFloor.contacts[0].normal.y, -0.9f);
    EXPECT_NEAR(racer->transform()->position().y, 0.5f, 0.02f);  // resting on the top face
}

TEST(PhysicsContacts, CallbacksArriveAfterTheStepBeforeUpdate) {
    TestWorld tw;
    MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    Rigidbody* racer = MakeRacer("Racer", {0, 0.55f, 0});
    auto* probe = racer->gameObject()->AddComponent<PhaseProbe>();
    auto entered = [&] {
        return std::find(probe->log.begin(), probe->log.end(), "enter Floor") != probe->log.end();
    };
    // Stops in the frame in which the racer lands, or after 30 frames (0.6 s). The fall of 0.05
    // takes about 0.1 s.
    for (int i = 0; i < 30 && !entered(); ++i) tw.Frame(kStep);
    // The enter comes outside the step, and the frame's Update follows it.
    auto it = std::find(probe->log.begin(), probe->log.end(), "enter Floor");
    ASSERT_NE(it, probe->log.end());
    // The next line reads the entry after the enter, so there has to be one.
    ASSERT_NE(it + 1, probe->log.end());
    EXPECT_EQ(*(it + 1), "update");
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "enter Floor inside step"), 0);
}

TEST(PhysicsContacts, ChildCollidersJoinTheBodyAndReportToBothObjects) {
    TestWorld tw;
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {6, 1, 6});
    auto* floorRecorder = floor->gameObject()->AddComponent<Recorder>();
    auto* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 1.5f, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    auto* cartRecorder = cart->AddComponent<Recorder>();
    BoxCollider* wheel = MakeBox("Wheel", {0, 1.0f, 0}, {0.5f, 0.5f, 0.5f}, cart->transform());
    auto* wheelRecorder = wheel->gameObject()->AddComponent<Recorder>();
    // A trigger child rides along without holding the body up.
    BoxCollider* sensor = MakeBox("Sensor", {0, 0.2f, 0}, {0.3f, 1.2f, 0.3f}, cart->transform());
    sensor->SetTrigger(true);
    auto* sensorRecorder = sensor->gameObject()->AddComponent<Recorder>();
    tw.Run(1.0, kStep);

    EXPECT_EQ(wheel->attachedRigidbody(), body);
    EXPECT_EQ(sensor->attachedRigidbody(), body);
    // The wheel's bottom (0.25 below its centre, 0.5 below the cart) rests on the floor's top.
    EXPECT_NEAR(cart->transform()->position().y, 1.25f, 0.03f);
    EXPECT_NEAR(wheel->transform()->position().y, 0.75f, 0.03f);
    // The wheel hears just its own collision and the sensor just its own overlap, while the cart
    // that holds the body hears both.
    EXPECT_EQ(wheelRecorder->log, std::vector<std::string>{"collision-enter Floor via Wheel"});
    EXPECT_EQ(cartRecorder->Count("collision-enter Floor via Wheel"), 1);
    EXPECT_EQ(cartRecorder->Count("trigger-enter Floor"), 1);
    EXPECT_EQ(sensorRecorder->log, std::vector<std::string>{"trigger-enter Floor"});
    ASSERT_EQ(floorRecorder->enters.size(), 1u);
    // gameObject is the child whose collider touched, whereas rigidbody is the body on the cart
    // above it.
    EXPECT_EQ(floorRecorder->enters[0].gameObject, wheel->gameObject());
    EXPECT_EQ(floorRecorder->enters[0].rigidbody, body);
    EXPECT_EQ(floorRecorder->Count("trigger-enter Sensor"), 1);
}

TEST(PhysicsContacts, TriggersReportBodiesAndOtherTriggersButNotStaticPairs) {
    TestWorld tw;
    MakeTrack();
    BoxCollider* finish = MakeBox("Finish", {0, 1.0f, 5}, {2, 2, 1});
    finish->SetTrigger(true);
    auto* finishRecorder = finish->gameObject()->AddComponent<Recorder>();
    BoxCollider* marker =
        MakeBox("StaticMark", {0.8f, 1.5f, 5}, {0.4f, 0.4f, 0.4f});         // static, overlaps the trigger
    // Spans z = 4 to 5 and the finish z = 4.5 to 5.5, so the two triggers overlap throughout
    // without either having a body.
    BoxCollider* zone = MakeBox("StaticZone", {0, 1.0f, 4.5f}, {1, 1, 1});  // static trigger, overlaps too
    zone->SetTrigger(true);
    (void)marker;
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 3.0f});
    auto* racerRecorder = racer->gameObject()->AddComponent<Recorder>();
    BoxCollider* sensor = MakeBox("Sensor", {0, 0.6f, 3.0f}, {0.2f, 0.2f, 0.2f}, racer->transform());
    sensor->SetTrigger(true);
    racer->gameObject()->AddComponent<Driver>()->velocity = {0, 0, 2};
    tw.Run(2.0, kStep);  // z = 3 .. 7: through the finish and out again

    // The finish hears the racer's two colliders as separate overlaps, each under the name of the
    // object it sits on.
    EXPECT_EQ(finishRecorder->Count("trigger-enter Racer"), 1);
    EXPECT_EQ(finishRecorder->Count("trigger-exit Racer"), 1);
    EXPECT_EQ(finishRecorder->Count("trigger-enter Sensor"), 1);
    EXPECT_EQ(finishRecorder->Count("trigger-exit Sensor"), 1);
    EXPECT_EQ(finishRecorder->Count("trigger-enter StaticMark"), 0);
    EXPECT_EQ(finishRecorder->Count("trigger-enter StaticZone"), 0);
    // Trigger entries do not say which of the listener's colliders was involved, so both overlaps
    // land under the same text.
    EXPECT_EQ(racerRecorder->Count("trigger-enter Finish"), 2);  // its capsule and its sensor
    EXPECT_EQ(racerRecorder->Count("trigger-exit Finish"), 2);
    EXPECT_EQ(racerRecorder->Count("collision-enter Finish via Racer"), 0);
    EXPECT_GT(racer->transform()->position().z, 6.9f);  // the trigger never held it back
}

TEST(PhysicsContacts, DisabledColliderEndsItsContactsAfterTheNextStep) {
    TestWorld tw;
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    auto* floorRecorder = floor->gameObject()->AddComponent<Recorder>();
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0});
    // With its capsule off nothing carries the racer. Without gravity it stays in place, so
    // switching the capsule on again finds the same floor and zone.
    racer->SetUseGravity(false);
    auto* capsule = racer->GetComponent<CapsuleCollider>();
    auto* racerRecorder = racer->gameObject()->AddComponent<Recorder>();
    BoxCollider* finish = MakeBox("Zone", {0, 0.5f, 0}, {1, 1, 1});
    finish->SetTrigger(true);
    tw.Run(0.2, kStep);
    ASSERT_EQ(racerRecorder->Count("collision-enter Floor via Racer"), 1);
    ASSERT_EQ(racerRecorder->Count("trigger-enter Zone"), 1);

    capsule->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0.25f, -1}, {0, 0, 1}, 2.0f));  // gone from queries at once
    // Disabling sends nothing by itself; the exits arrive with the next frame's step, on both
    // sides.
    EXPECT_EQ(racerRecorder->Count("collision-exit Floor via Racer"), 0);
    tw.Frame(kStep);
    EXPECT_EQ(racerRecorder->Count("collision-exit Floor via Racer"), 1);
    EXPECT_EQ(racerRecorder->Count("trigger-exit Zone"), 1);
    EXPECT_EQ(floorRecorder->Count("collision-exit Racer via Floor"), 1);
    tw.Run(0.2, kStep);
    EXPECT_EQ(racerRecorder->Count("collision-exit Floor via Racer"), 1);  // no second exit

    capsule->SetEnabled(true);
    tw.Run(0.1, kStep);
    // Counts run from the start of the test, so 2 means one new enter after the capsule came back.
    EXPECT_EQ(racerRecorder->Count("collision-enter Floor via Racer"), 2);
    EXPECT_EQ(racerRecorder->Count("trigger-enter Zone"), 2);
}

TEST(PhysicsContacts, DeactivatedObjectLeavesAndTheOtherSideHearsTheExit) {
    TestWorld tw;
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    auto* floorRecorder = floor->gameObject()->AddComponent<Recorder>();
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0});
    auto* racerRecorder = racer->gameObject()->AddComponent<Recorder>();
    tw.Run(0.2, kStep);
    racer->gameObject()->SetActive(false);
    tw.Frame(kStep);
    // Only the side that is still active is told that the contact ended.
    EXPECT_EQ(floorRecorder->Count("collision-exit Racer via Floor"), 1);
    EXPECT_EQ(racerRecorder->Count("collision-exit Floor via Racer"), 0);  // inactive: hears nothing
    EXPECT_FALSE(Physics::Raycast({0, 0.25f, -1}, {0, 0, 1}, 2.0f));

    racer->gameObject()->SetActive(true);
    tw.Run(0.2, kStep);
    // The second enter shows that the pair was forgotten on deactivation and found anew. The
    // height below shows that the racer neither fell meanwhile nor dropped through afterwards.
    EXPECT_EQ(floorRecorder->Count("collision-enter Racer via Floor"), 2);
    EXPECT_NEAR(racer->transform()->position().y, 0.5f, 0.02f);
}

TEST(PhysicsContacts, DestroyedObjectEndsContactsWhileItStillAnswers) {
    TestWorld tw;
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    floor->gameObject()->AddComponent<Marker>();
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0});
    // Looks at the other object from inside the exit callback, the last moment at which a listener
    // can ask it anything.
    struct ExitProbe : Component {
        void OnCollisionExit(const Collision& c) override {
            ++exits;
            markerSeen = c.gameObject->GetComponent<Marker>() != nullptr;
            colliderSeen = c.collider != nullptr;
        }
        int exits = 0;
        bool markerSeen = false, colliderSeen = false;
    };
    auto* probe = racer->gameObject()->AddComponent<ExitProbe>();
    tw.Run(0.2, kStep);
    Destroy(floor->gameObject());
    tw.Frame(kStep);  // the destroy happens at the end of this frame
    // The exit comes within the very frame that destroys the floor, not one step later.
    EXPECT_EQ(probe->exits, 1);
    EXPECT_TRUE(probe->markerSeen);
    EXPECT_TRUE(probe->colliderSeen);
    tw.Run(0.5, kStep);
    // Later steps must not report the ended contact again.
    EXPECT_EQ(probe->exits, 1);
    EXPECT_LT(racer->transform()->position().y, 0.0f);  // nothing holds it up any more
}

TEST(PhysicsContacts, DestroyingEverythingAtOnceIsSafe) {
    TestWorld tw;
    auto* level = GameObject::Create("Level");
    for (int i = 0; i < 5; ++i)
        MakeBox("Seg" + std::to_string(i), {0, 0, 4.0f * i}, {2, 1, 4}, level->transform());
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0}, 0.2f, 0.5f);
    // Puts the racer under the level as well, so that one Destroy takes the body, the boxes and
    // the contacts between them together.
    racer->transform()->SetParent(level->transform());
    racer->gameObject()->AddComponent<Recorder>();
    racer->gameObject()->AddComponent<Driver>()->velocity = {0, 0, 3};
    tw.Run(1.0, kStep);
    Destroy(level);
    tw.Run(0.1, kStep);
    // No touching pair may be left that refers to a collider that is gone.
    EXPECT_EQ(tw.world.GetSystem<PhysicsWorld>().TouchingPairCount(), 0);
    // Straight down through the place where Seg0 stood.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 100.0f));
}

TEST(PhysicsContacts, BrokenObstacleLetsTheRacerThroughOnTheNextStep) {
    TestWorld tw;
    MakeTrack();
    // Stands on the track and spans z = 3.85 to 4.15, across the racer's way.
    BoxCollider* block = MakeBox("Obstacle", {0, 1.0f, 4}, {1.6f, 1, 0.3f});
    std::vector<Rigidbody*> debris;
    for (int i = 0; i < 2; ++i) {
        // The pieces are centred at x = -0.4 and 0.4 and are 0.7 wide, so they lie inside the
        // block with a gap of 0.1 between them.
        BoxCollider* piece = MakeBox("Debris" + std::to_string(i), {-0.4f + 0.8f * i, 1.0f, 4},
                                     {0.7f, 0.9f, 0.25f}, block->transform());
        // Disabled and kinematic, a piece neither collides with the block around it nor falls
        // until the block breaks.
        piece->SetEnabled(false);
        auto* body = piece->gameObject()->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        debris.push_back(body);
    }
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 2});
    auto* recorder = racer->gameObject()->AddComponent<Recorder>();
    racer->gameObject()->AddComponent<Driver>()->velocity = {0, 0, 2};
    tw.Run(1.0, kStep);
    EXPECT_EQ(recorder->Count("collision-enter Obstacle via Racer"), 1);
    // 0.15 is half the depth of the block and 0.2 the reach of the capsule ahead of its centre.
    // Unhindered, the racer would have come to z = 4.
    EXPECT_NEAR(racer->transform()->position().z, 4 - 0.15f - 0.2f, 0.03f);  // held at the obstacle
    EXPECT_FLOAT_EQ(debris[0]->transform()->position().y, 1.0f);             // kinematic pieces wait

    block->SetEnabled(false);
    // Each piece becomes solid and free to move before it gets the push. The centre of the blast
    // lies in the gap, 0.05 from the inner face of both pieces and well within the radius of 0.4,
    // so they fly off to opposite sides.
    for (Rigidbody* body : debris) {
        body->GetComponent<Collider>()->SetEnabled(true);
        body->SetKinematic(false);
        body->AddExplosionForce(300, block->transform()->position() + glm::vec3(0, 0, -0.065f), 0.4f, 0);
    }
    tw.Frame(kStep);
    EXPECT_EQ(recorder->Count("collision-exit Obstacle via Racer"), 1);
    EXPECT_LT(debris[0]->velocity().x, -0.5f);  // thrown apart from the centre
    EXPECT_GT(debris[1]->velocity().x, 0.5f);
    tw.Run(1.0, kStep);
    // One second at speed 2 from about 3.65 gives roughly 5.65, so the racer was hardly held up by
    // the block or its pieces.
    EXPECT_GT(racer->transform()->position().z, 5.0f);
    EXPECT_LT(debris[0]->transform()->position().y, 1.0f);  // falling now
}

TEST(PhysicsContacts, SwitchingToTriggerEndsTheContactAndStartsAnOverlap) {
    TestWorld tw;
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0});
    auto* recorder = racer->gameObject()->AddComponent<Recorder>();
    tw.Run(0.2, kStep);
    floor->SetTrigger(true);
    tw.Run(0.1, kStep);
    const std::vector<std::string> expected = {"collision-enter Floor via Racer",
                                               "collision-exit Floor via Racer", "trigger-enter Floor"};
    // The pair changes kind in a fixed order: the collision ends before the overlap begins, and
    // the racer hears both.
    EXPECT_EQ(recorder->log, expected);
    // A free fall of 0.1 s covers only about 0.05, so a shorter run would not get below this
    // limit.
    EXPECT_LT(racer->transform()->position().y, 0.45f);  // nothing holds it up
}

TEST(PhysicsContacts, WhichPairsReport) {
    // The order matters: kinds from Kinematic on get a Rigidbody, so a new kind without one
    // belongs before it.
    enum Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic, DynamicTrigger };
    auto make = [](const std::string& name, Kind kind, float x) {
        BoxCollider* box = MakeBox(name, {x, 0, 0}, {1, 1, 1});
        box->SetTrigger(kind == StaticTrigger || kind == KinematicTrigger || kind == DynamicTrigger);
        if (kind >= Kinematic) {
            auto* body = box->gameObject()->AddComponent<Rigidbody>();
            body->SetKinematic(kind == Kinematic || kind == KinematicTrigger);
            // Keeps the boxes where they are put, so that the kinds alone decide what is reported.
            body->SetUseGravity(false);
        }
        return box->gameObject()->AddComponent<Recorder>();
    };
    struct Case {
        Kind a, b;
        const char* expected;  // what A hears about B
    };
    // The rows come down to two rules. A collision needs two solid colliders and at least one
    // dynamic body; an overlap needs at least one trigger and at least one body, and a kinematic
    // body is enough for it.
    const Case cases[] = {
        {Static, Static, ""},
        {Static, StaticTrigger, ""},
        {Static, Kinematic, ""},
        {Static, KinematicTrigger, "trigger-enter B"},
        {Static, Dynamic, "collision-enter B via A"},
        {StaticTrigger, Kinematic, "trigger-enter B"},
        {StaticTrigger, Dynamic, "trigger-enter B"},
        {StaticTrigger, DynamicTrigger, "trigger-enter B"},
        {Kinematic, Kinematic, ""},
        {Kinematic, Dynamic, "collision-enter B via A"},
        {KinematicTrigger, KinematicTrigger, "trigger-enter B"},
        {Dynamic, Dynamic, "collision-enter B via A"},
        {Dynamic, DynamicTrigger, "trigger-enter B"},
    };
    for (const Case& c : cases) {
        // A new world for each row, so that no box from an earlier pair can be touched.
        TestWorld tw;
        Recorder* a = make("A", c.a, 0.0f);
        // Boxes 1 wide with centres 0.5 apart overlap from the start, so a single step is enough
        // to report them.
        Recorder* b = make("B", c.b, 0.5f);
        tw.Frame(kStep);
        // Only the first entry is compared with the table; the check on the log sizes below covers
        // whether B heard as much as A.
        const std::string heard = a->log.empty() ? "" : a->log[0];
        EXPECT_EQ(heard, c.expected) << "kinds " << c.a << " and " << c.b;
        EXPECT_EQ(a->log.size(), b->log.size())
            << "kinds " << c.a << " and " << c.b << ": both sides hear it";
    }
}
