// Ray casts and shape bounds.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixtures.h"
#include "TestWorld.h"
#include "engine/core/Log.h"

using namespace Engine;
using namespace PhysicsFixtures;

namespace {
// Serves as an endless ray length, and as the starting extremes when a box's corners are gathered
// into bounds.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Moves its object and destroys it in the same Update: its move waits for a
// step that the object never sees.
class MoveAndLeave : public Component {
public:
    void Update() override {
        transform()->SetPosition({7, 7, 7});
        Destroy(gameObject());
    }
};

// The box's world bounds worked out from its transform alone.
void ExpectBoundsFollowTransform(const BoxCollider* box, const std::string& when) {
    // The expected bounds come from the transform chain at this moment, so stored bounds that lag
    // behind a change above the box show up as a difference.
    const glm::mat4 world = box->transform()->localToWorldMatrix();
    // Min starts at plus infinity and max at minus infinity, so the first corner replaces both.
    glm::vec3 min(kUnlimited), max(-kUnlimited);
    // All eight corners are needed, since after a turn a different corner may be the lowest or
    // highest on each axis.
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter pick the side on x, y and z: corner 5 is binary 101 and
        // gives (1, -1, 1).
        const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        // The fourth component 1 makes the matrix apply its translation as well as its turn and
        // scale.
        const glm::vec3 p = glm::vec3(world * glm::vec4(box->center() + 0.5f * sign * box->size(), 1.0f));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    EXPECT_NEAR(glm::length(box->boundsMin() - min), 0.0f, 1e-3f) << when;
    EXPECT_NEAR(glm::length(box->boundsMax() - max), 0.0f, 1e-3f) << when;
}
}  // namespace

TEST(PhysicsRaycast, ClosestSolidHitIgnoringTriggersAndStartInsideColliders) {
    TestWorld tw;
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {4, 1, 20});  // top at y = 0.5
    BoxCollider* wall = MakeBox("Wall", {0, 1, 5}, {4, 2, 1});     // front face at z = 4.5
    BoxCollider* gate = MakeBox("Gate", {0, 1, 3}, {4, 2, 1});
    gate->SetTrigger(true);
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0});  // capsule from y 0.5 to 1.0
    // The rays from (0, 0.75, 0) start within the racer's own capsule, and with this trigger on
    // the racer as well, neither may be reported.
    BoxCollider* sensor = MakeBox("Sensor", {0, 0.75f, 0}, {0.3f, 0.3f, 0.3f}, racer->transform());
    sensor->SetTrigger(true);
    Rigidbody* flyer = MakeRacer("Flyer", {1, 3, 0});  // capsule base at (1, 3, 0)
    flyer->SetUseGravity(false);
    // With gravity off the flyer keeps its height, while the slow drift takes its base to a place
    // that is no round number.
    flyer->SetVelocity({0, 0, 0.37f});
    tw.Run(0.5, 0.02);
    // Read only after the run, because the two rays that start here need the base where the
    // simulation left it.
    const glm::vec3 base = flyer->transform()->position();

    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        float maxDistance;
        // Null stands for a miss; the distance of such a case is not looked at.
        Collider* expected;
        float distance;
    };
    // The floor's top is at 0.5, so the first ray travels 0.75 - 0.5 = 0.25. The gate's front is
    // at z = 2.5, yet the ray ahead must go on to the wall at 4.5, which a limit of 4 does not
    // reach. From behind, 2.8 is the 3 units to the racer's axis less its radius of 0.2. The
    // flyer's ray ahead runs at y = 3, above the wall's top at y = 2, so its own capsule is all it
    // could report.
    const Case cases[] = {
        {"down from inside own capsule", {0, 0.75f, 0}, {0, -1, 0}, 10, floor, 0.25f},
        {"ahead through the trigger", {0, 0.75f, 0}, {0, 0, 1}, 10, wall, 4.5f},
        {"ahead, too short", {0, 0.75f, 0}, {0, 0, 1}, 4, nullptr, 0},
        {"unnormalised direction", {0, 0.75f, 0}, {0, 0, 5}, 10, wall, 4.5f},
        {"unlimited from high up", {1, 100, -5}, {0, -1, 0}, kUnlimited, floor, 99.5f},
        {"at the racer from behind",
         {0, 0.75f, -3},
         {0, 0, 1},
         10,
         racer->GetComponent<CapsuleCollider>(),
         2.8f},
        {"into the sky", {0, 0.75f, 0}, {0, 1, 0}, kUnlimited, nullptr, 0},
        {"zero direction", {0, 0.75f, 0}, {0, 0, 0}, 10, nullptr, 0},
        {"zero length", {0, 0.75f, 0}, {0, -1, 0}, 0, nullptr, 0},
        {"from inside the floor", {0, 0.4f, 0}, {0, 0, 1}, 10, wall, 4.5f},
        {"down from a body's own base", base, {0, -1, 0}, kUnlimited, floor, base.y - 0.5f},
        {"ahead from a body's own base, nothing but itself", base, {0, 0, 1}, 10, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
        // The overload without a hit result must give the same answer as the one that fills it in.
        EXPECT_EQ(any, Physics::Raycast(c.origin, c.direction, c.maxDistance)) << c.name;
        // Stops the test on a mismatch, since the checks below read the expected collider and
        // would go through a null pointer if a ray hit where none should.
        ASSERT_EQ(any, c.expected != nullptr) << c.name;
        if (!any) continue;
        EXPECT_EQ(hit.collider, c.expected) << c.name;
        EXPECT_EQ(hit.transform, c.expected->transform()) << c.name;
        EXPECT_EQ(hit.rigidbody, c.expected->attachedRigidbody()) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        // Point and distance must agree in world units: a direction of length 5 still gives 4.5,
        // not 0.9.
        EXPECT_NEAR(glm::length(hit.point - c.origin), c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f) << c.name;
    }
}

TEST(PhysicsRaycast, SeesObjectsCreatedAndMovedThisFrame) {
    TestWorld tw;
    // One frame runs before anything exists, so the floor below joins a world that is already
    // going.
    tw.Frame(0.02);
    BoxCollider* floor = MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    RaycastHit hit;
    // No frame has run since the floor was made, so the cast itself has to take in the new
    // collider.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, floor);

    // A body created this frame is found before any step has run...
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0.75f, -3}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.rigidbody, racer);
    tw.Frame(0.02);
    // ...and a body moved by hand where its object now is.
    racer->transform()->SetPosition({0, 0.5f, 1.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0.75f, -3}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.rigidbody, racer);
    // The capsule's axis is now at z = 1.5 and its radius is 0.2, so the ray meets its near side
    // at 1.3.
    EXPECT_NEAR(hit.point.z, 1.3f, 1e-3f);

    // A static object moved by hand is found there after the next step.
    floor->transform()->SetPosition({0, -2, 0});
    tw.Frame(0.02);
    // Cast at x = 1.5, still over the floor's half width of 2 but clear of the racer at x = 0. The
    // floor's centre is at y = -2 and half its height is 0.5, which puts its top at -1.5.
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.point.y, -1.5f, 1e-3f);
}

// A static collider is where its object is after the next step, whichever
// transform above it changed; one that leaves while its move waits for the
// step, or loses its collider, is let go.
TEST(PhysicsShapes, StaticCollidersFollowEveryChangeOfTheirPlace) {
    TestWorld tw;
    // The box hangs two levels down, track over segment over box, with a second root to move it
    // to. A change to either parent must reach the collider although the box's own local values
    // stay the same.
    Transform* track = GameObject::Create("Track")->transform();
    Transform* segment = GameObject::Create("Segment", track)->transform();
    BoxCollider* box = MakeBox("Box", {0, 0, 1}, {1, 2, 3}, segment);
    Transform* elsewhere = GameObject::Create("Elsewhere")->transform();
    elsewhere->SetPosition({0, 5, 0});
    tw.Frame(0.02);
    // Checks the starting place first, so that a later failure can be put down to the change named
    // in its message.
    ExpectBoundsFollowTransform(box, "first step");

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The changes pile up: each acts on what the earlier ones left, so the box is moved while the
    // segment is still turned, for instance. Reordering or removing a case alters what the later
    // ones test.
    const std::vector<Case> cases = {
        {"track moved",
         [&] {
             track->SetPosition({3, 0, 0});
         }},
        {"segment turned",
         [&] {
             segment->SetLocalEulerAngles({0, 90, 0});
         }},
        {"box moved",
         [&] {
             box->transform()->SetLocalPosition({0, 1, 0});
         }},
        {"box turned",
         [&] {
             box->transform()->SetLocalEulerAngles({90, 0, 0});
         }},
        {"track scaled", [&] { track->SetLocalScale(glm::vec3(2.0f)); }},
        {"track and segment",
         [&] {
             // Both parents change within one frame, so a single step has to take in the two
             // together.
             track->SetPosition({-1, 0, 0}), segment->SetLocalPosition({0, 0, 4});
         }},
        {"segment re-parented", [&] { segment->SetParent(elsewhere); }},
        {"segment re-parented in place", [&] { segment->SetParent(track, false); }},
        {"box re-parented", [&] { box->transform()->SetParent(elsewhere, false); }},
    };
    for (const Case& c : cases) {
        c.change();
        // The place of a static collider is brought up to date by the step, so a frame must run
        // between the change and the check.
        tw.Frame(0.02);
        ExpectBoundsFollowTransform(box, c.name);
    }
    // Changes on frames with no look at the transforms in between.
    elsewhere->SetPosition({0, 6, 0});
    // The last case left the box under this other root, so moving the root carries the box along.
    // The box's own move follows a frame later, and only the sum of both is checked.
    tw.Frame(0.02);
    box->transform()->SetLocalPosition({1, 1, 1});
    tw.Frame(0.02);
    ExpectBoundsFollowTransform(box, "two frames");

    // The new object sits under the segment, so moves of the track reach it as well as the move it
    // makes itself before it goes.
    MakeBox("Leaving", {0, 0, 0}, {1, 1, 1}, segment)->gameObject()->AddComponent<MoveAndLeave>();
    BoxCollider* lone = MakeBox("Lone", {0, 0, 0}, {1, 1, 1});
    tw.Frame(0.02);
    // Only the collider is destroyed here; its object stays in the world and can still be moved.
    Destroy(lone);
    tw.Frame(0.02);
    // The object is looked up by name because the collider pointer must not be used any more.
    GameObject* bare = tw.world.Find("Lone");
    ASSERT_NE(bare, nullptr);
    bare->transform()->SetPosition({2, 2, 2});
    // The box no longer hangs below the track, so this must leave its bounds alone; it stirs the
    // branch that the departed object was on.
    track->SetPosition({0, 0, 0});
    tw.Frame(0.02);
    ExpectBoundsFollowTransform(box, "after the others left");
    EXPECT_EQ(tw.world.Find("Leaving"), nullptr);
}

TEST(PhysicsShapes, CapsuleShorterThanItsWidthIsASphereAndScaleApplies) {
    TestWorld tw;
    struct Case {
        const char* name;
        float radius, height;
        glm::vec3 scale, expectedSize;
    };
    // A height below two radii counts as two radii, so 0.5 and 0.6 give a sphere 1 across. Scale
    // (1, 1, 3) takes the wider of x and z for the radius, 0.5 * 3 = 1.5, hence a width of 3 on
    // both axes, while the height follows y and stays 4.
    const Case cases[] = {
        {"capsule", 0.5f, 2.0f, {1, 1, 1}, {1, 2, 1}},
        {"too short: sphere", 0.5f, 0.6f, {1, 1, 1}, {1, 1, 1}},
        {"zero height: sphere", 0.3f, 0.0f, {1, 1, 1}, {0.6f, 0.6f, 0.6f}},
        {"exactly two radii", 0.5f, 1.0f, {1, 1, 1}, {1, 1, 1}},
        {"scaled up", 0.5f, 2.0f, {2, 2, 2}, {2, 4, 2}},
        {"wider axis sets the radius", 0.5f, 4.0f, {1, 1, 3}, {3, 4, 3}},
    };
    for (const Case& c : cases) {
        auto* go = GameObject::Create(c.name);
        go->transform()->SetPosition({0, 10, 0});
        go->transform()->SetLocalScale(c.scale);
        auto* capsule = MakeCapsule(go, c.radius, c.height);
        // Subtracting the two ends removes the position, so just the size is compared. It is read
        // before any frame has run on the new capsule.
        EXPECT_NEAR(glm::length((capsule->boundsMax() - capsule->boundsMin()) - c.expectedSize), 0.0f, 1e-4f)
            << c.name;
        Destroy(go);
        tw.Frame(0.02);
    }

    auto* boxObject = GameObject::Create("Box");
    boxObject->transform()->SetLocalScale({2, 1, 0.5f});
    auto* box = boxObject->AddComponent<BoxCollider>();
    box->SetCenter({1, 0, 0});
    box->SetSize({1, 2, 2});
    // Scale applies to centre and size alike: on x the centre is 1 * 2 = 2 and the half size 0.5 *
    // 2 = 1, giving 1 to 3. On z the half size is 1 * 0.5 = 0.5.
    EXPECT_NEAR(glm::length(box->boundsMin() - glm::vec3(1, -1, -0.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(box->boundsMax() - glm::vec3(3, 1, 0.5f)), 0.0f, 1e-4f);
}

TEST(PhysicsShapes, ResizedCapsuleKeepsItsContactAndRestsOnItsBase) {
    TestWorld tw;
    MakeBox("Floor", {0, 0, 0}, {4, 1, 4});
    Rigidbody* racer = MakeRacer("Racer", {0, 0.5f, 0}, 0.2f, 0.5f);
    auto* recorder = racer->gameObject()->AddComponent<Recorder>();
    tw.Run(0.2, 0.02);
    auto* capsule = racer->GetComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.2f);
    // The centre is half the new height of 1.2, which keeps the capsule's base at the object's
    // origin, so the racer should neither sink nor be lifted.
    capsule->SetCenter({0, 0.6f, 0});
    tw.Run(0.4, 0.02);
    // The whole log is compared, so a resize that dropped the contact and made it anew would fail
    // through its extra entries.
    EXPECT_EQ(recorder->log, std::vector<std::string>{"collision-enter Floor via Racer"});
    EXPECT_NEAR(racer->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(capsule->boundsMax().y - capsule->boundsMin().y, 1.2f, 1e-3f);
}

TEST(PhysicsShapes, BadSizesAreRefusedWithAMessage) {
    TestWorld tw;
    auto* go = GameObject::Create("Racer");
    auto* capsule = MakeCapsule(go, 0.2f, 0.5f);
    Log::Capture capture;
    capsule->SetRadius(std::numeric_limits<float>::quiet_NaN());
    go->AddComponent<Rigidbody>()->SetVelocity({0, std::numeric_limits<float>::infinity(), 0});
    // A refused value leaves the earlier one in force.
    EXPECT_FLOAT_EQ(capsule->radius(), 0.2f);
    EXPECT_TRUE(capture.Contains("CapsuleCollider on 'Racer': radius must be finite"));
    EXPECT_TRUE(capture.Contains("Rigidbody on 'Racer': velocity must be finite"));
    // One infinite component is enough to refuse the whole vector, and the new body keeps its zero
    // velocity.
    EXPECT_EQ(go->GetComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
}

TEST(PhysicsRaycast, HitsAreExactOnTurnedBoxesCapsulesAndSpheres) {
    TestWorld tw;
    BoxCollider* turned = MakeBox("Turned", {0, 0, 10}, {2, 2, 2});
    turned->transform()->SetEulerAngles({0, 45, 0});  // a corner faces the ray
    auto* pillar = GameObject::Create("Pillar");
    pillar->transform()->SetPosition({10, 0, 0});
    auto* capsule = MakeCapsule(pillar, 0.5f, 3.0f);  // hemisphere centres at y = -1 and 1
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({-10, 0, 0});
    // Scaled by 2, the radius of 0.5 becomes 1 and the height of 0.5 becomes 1, which is less than
    // two radii, so the shape is a sphere.
    ball->transform()->SetLocalScale({2, 2, 2});
    auto* sphere = MakeCapsule(ball, 0.5f, 0.5f);  // a sphere of radius 1 once scaled
    tw.Frame(0.02);

    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        Collider* expected;
        float distance;
        // A zero vector means the normal is not checked.
        glm::vec3 normal;
    };
    // About 0.707, the x and z parts of a unit vector at 45 degrees.
    const float s = std::sqrt(0.5f);
    // The turned box reaches half its diagonal, the root of 2, towards the ray, so its edge is 5 -
    // 1.414 = 3.586 away. The face ray covers the root of 50 to the centre, less the half width 1.
    // The bottom cap is met 0.3 off its axis: with radius 0.5 the surface is 0.4 below the cap's
    // centre at y = -1, so the ray from -5 travels 3.6, and (0.3, -0.4) over 0.5 is the normal
    // (0.6, -0.8).
    const Case cases[] = {
        {"turned box, onto its corner", {0, 0, 5}, {0, 0, 1}, turned, 5 - std::sqrt(2.0f), {0, 0, 0}},
        {"turned box, onto a face", {5, 0, 15}, {-s, 0, -s}, turned, std::sqrt(50.0f) - 1, {s, 0, s}},
        {"capsule side", {10, 0.5f, -5}, {0, 0, 1}, capsule, 4.5f, {0, 0, -1}},
        {"capsule top", {10, 5, 0}, {0, -1, 0}, capsule, 3.5f, {0, 1, 0}},
        {"capsule bottom cap, slanted", {10.3f, -5, 0}, {0, 1, 0}, capsule, 5 - 1 - 0.4f, {0.6f, -0.8f, 0}},
        {"scaled sphere", {-10, 0, 5}, {0, 0, -1}, sphere, 4.0f, {0, 0, 1}},
        {"past the sphere", {-10, 1.01f, 5}, {0, 0, -1}, nullptr, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, hit, 100);
        ASSERT_EQ(any, c.expected != nullptr) << c.name;
        if (!any) continue;
        EXPECT_EQ(hit.collider, c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        // On the box's edge two faces meet and either normal would be right, so that case checks
        // only the distance.
        if (c.normal != glm::vec3(0.0f)) {
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f) << c.name;
        }
    }
}
