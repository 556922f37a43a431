/*
 * Runs a small camera rig through simulated frames and checks where the real camera ends up. The
 * fixture sets up a player, two virtual cameras without damping and a brain that chooses between
 * them, by animator state or, once the state table is cleared, by priority. A test changes an
 * input such as the animator state, the player's position or a noise gain, runs frames, and then
 * reads the brain's transform or a virtual camera's raw state. The frame between change and check
 * matters, because the expected choice and pose are those of a frame that has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/CinemachineBrain.h"
#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
// The race rig: a follow camera behind the player, a win camera in front of
// it, and the brain driven by the controller's animator.
struct CameraRigFixture : ::testing::Test {
    // Declared first, so the world is constructed before the other members and destroyed after
    // them.
    TestWorld tw;
    ShownFrames shown;
    // Plain pointers filled by SetUp; the fixture deletes none of them.
    Transform* player = nullptr;
    CinemachineVirtualCamera* followCam = nullptr;
    CinemachineVirtualCamera* winCam = nullptr;
    CinemachineBrain* brain = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        player = GameObject::Create("Player")->transform();
        // Both cameras get priority 10, so priority alone does not separate them and the state
        // table makes the choice.
        followCam = MakeCamera("FollowCam", {0, 4, -8}, 10);
        winCam = MakeCamera("WinCam", {0, 2, 5}, 10);
        auto* real = GameObject::Create("Main Camera");
        real->AddComponent<Camera>();
        brain = real->AddComponent<CinemachineBrain>();
        // The one-second length is what the timed runs below are measured against: 0.25 s is a
        // quarter of the blend.
        brain->defaultBlend = {CinemachineBrain::BlendStyle::EaseInOut, 1.0f};

        auto controller = std::make_shared<AnimatorController>("CameraController");
        controller->AddState("FollowCamera").AddState("WinCamera");
        auto* rig = GameObject::Create("CameraController");
        animator = rig->AddComponent<Animator>();
        animator->SetController(controller);
        // The names must match the states added above. FollowCamera was added first, and the tests
        // expect it to be live on the first frame without a Play.
        brain->SetStateDriven(animator, {{"FollowCamera", followCam}, {"WinCamera", winCam}});
    }
    CinemachineVirtualCamera* MakeCamera(const char* name, glm::vec3 offset, int priority) {
        auto* cam = GameObject::Create(name)->AddComponent<CinemachineVirtualCamera>();
        cam->follow = player;
        cam->lookAt = player;
        cam->followOffset = offset;
        cam->priority = priority;
        // Without damping a camera reaches the player's position plus its offset in one frame, so
        // the tests can compare with exact positions. The damping test sets its own values.
        cam->damping = {0, 0, 0};
        return cam;
    }
    // The brain sits on the same object as the Camera, so its transform is the real camera's pose.
    glm::vec3 CameraPosition() const { return brain->transform()->position(); }
};
}  // namespace

TEST_F(CameraRigFixture, AnimatorStateChoosesTheLiveCamera) {
    tw.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), followCam);
    EXPECT_TRUE(followCam->IsLive());
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 4, -8)), 0.0f, 1e-4f)
        << "the first camera cuts in";
    // Looking at the player: forward points from the camera to it.
    const glm::vec3 forward = brain->transform()->forward();
    // The player is at the origin and the camera at (0, 4, -8), so the way to the player is (0,
    // -4, 8). The dot product of two unit vectors reaches 1 when they point the same way.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -4, 8))), 1.0f, 1e-4f);

    animator->Play("WinCamera");
    tw.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), winCam);
    EXPECT_FALSE(followCam->IsLive());
    EXPECT_TRUE(brain->IsBlending());
}

TEST_F(CameraRigFixture, WithoutShownFramesTheChoiceAndTheBlendGoOnButTheCameraStays) {
    Screen::SetShown(false);
    tw.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), followCam);
    EXPECT_EQ(CameraPosition(), glm::vec3(0.0f));
    animator->Play("WinCamera");
    tw.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), winCam);
    EXPECT_TRUE(brain->IsBlending());
    // As long as the whole blend, so it runs out while nothing is shown.
    tw.Run(1.0);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), glm::vec3(0.0f));

    Screen::SetShown(true);
    tw.Frame();
    // The first shown frame lands on the win camera's pose at once, because no blend is left to
    // play.
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 2, 5)), 0.0f, 1e-4f);
}

TEST_F(CameraRigFixture, BlendTakesItsTimeAndEases) {
    tw.Frame();
    animator->Play("WinCamera");
    tw.Frame();  // the switch: the blend starts at the follow camera
    const glm::vec3 from{0, 4, -8}, to{0, 2, 5};
    EXPECT_NEAR(glm::distance(CameraPosition(), from), 0.0f, 1e-3f);
    tw.Run(0.25);
    // The blend moves along a straight line, so the distance covered over the whole distance is
    // the eased weight.
    const float quarter = glm::distance(CameraPosition(), from) / glm::distance(to, from);
    // The value is 3t² - 2t³ at t = 0.25: 0.1875 - 0.03125 = 0.15625. A linear blend would give
    // 0.25.
    EXPECT_NEAR(quarter, 0.15625f, 0.01f) << "ease in-out at a quarter of the blend";
    tw.Run(0.25);
    EXPECT_NEAR(glm::distance(CameraPosition(), from) / glm::distance(to, from), 0.5f, 0.01f);
    tw.Run(0.5);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(glm::distance(CameraPosition(), to), 0.0f, 1e-3f);
}

TEST_F(CameraRigFixture, InterruptedBlendStartsFromWhereTheCameraIs) {
    tw.Frame();
    animator->Play("WinCamera");
    tw.Frame();
    tw.Run(0.5);
    // Half of the way from (0, 4, -8) to (0, 2, 5), so about (0, 3, -1.5).
    const glm::vec3 midway = CameraPosition();
    animator->Play("FollowCamera");
    tw.Frame();
    EXPECT_NEAR(glm::distance(CameraPosition(), midway), 0.0f, 1e-3f) << "no jump back to either end";
    // The new blend takes its own full second, although it has only half of the way to go.
    tw.Run(1.0);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 4, -8)), 0.0f, 1e-3f);
}

TEST_F(CameraRigFixture, DampingClosesNinetyNinePercentInItsTimePerAxis) {
    followCam->damping = {0.0f, 0.5f, 2.0f};
    // Puts the camera at its offset before the player jumps, so that damping has a start to move
    // from.
    tw.Frame();
    player->SetPosition({3, 1, 10});
    tw.Run(0.5, 0.01);
    const glm::vec3 raw = followCam->RawState().position;
    EXPECT_NEAR(raw.x, 3.0f, 1e-4f) << "no damping on X snaps";
    // Y goes from 4 towards 1 + 4 = 5, a gap of 1; with 99 % of it closed the camera stands at
    // 4.99.
    EXPECT_NEAR(raw.y, 4.0f + 1.0f * 0.99f, 0.002f) << "Y closes 99 % in its 0.5 s";
    // Z goes from -8 towards 10 - 8 = 2, a gap of 10. After a quarter of its 2 s, 0.01^0.25 or
    // about 32 % is left, so Z is near -1.2, below the bound of 0.
    EXPECT_LT(raw.z, -8.0f + 10.0f * 0.8f) << "Z, damped over 2 s, is still far behind";
    tw.Run(1.5, 0.01);
    // After 2 s in all, 1 % of the gap of 10 is left, so Z is about 1.9; the tolerance is that 0.1
    // and a little more.
    EXPECT_NEAR(followCam->RawState().position.z, 2.0f, 0.1f + 1e-3f);
    // Frame-rate independent: the same time in bigger steps lands in the same place.
    TestWorld other;
    ShownFrames otherShown;
    auto* p = GameObject::Create("P")->transform();
    auto* cam = GameObject::Create("C")->AddComponent<CinemachineVirtualCamera>();
    cam->follow = p;
    cam->followOffset = {0, 4, -8};
    cam->damping = {0.0f, 0.5f, 2.0f};
    GameObject::Create("Brain")->AddComponent<CinemachineBrain>();
    other.Frame();
    p->SetPosition({3, 1, 10});
    // 40 steps of 0.05 s against the 200 steps of 0.01 s above. Closing a fixed share of the gap
    // per step would end in two different places.
    other.Run(2.0, 0.05);
    EXPECT_NEAR(cam->RawState().position.z, followCam->RawState().position.z, 1e-3f);
}

TEST_F(CameraRigFixture, NoiseShakesOnlyWhileItsGainIsUp) {
    CameraNoise& noise = followCam->AddNoise();
    tw.Frame();
    const glm::vec3 still = CameraPosition();
    tw.Run(0.5);
    EXPECT_NEAR(glm::distance(CameraPosition(), still), 0.0f, 1e-5f) << "gain 0 is still";
    noise.amplitudeGain = 2.0f;
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        tw.Frame();
        // Keeps the peak over 30 frames, since the shake may pass close to zero on any one of
        // them.
        largest = std::max(largest, glm::distance(CameraPosition(), still));
        EXPECT_LT(glm::distance(CameraPosition(), still),
                  2.0f * glm::length(noise.positionAmplitude) + 1e-4f);
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_NEAR(glm::distance(followCam->RawState().position, still), 0.0f, 1e-5f)
        << "the shake is not damped into the body";
    noise.amplitudeGain = 0.0f;
    tw.Frame();
    EXPECT_NEAR(glm::distance(CameraPosition(), still), 0.0f, 1e-5f);
}

TEST_F(CameraRigFixture, PriorityDecidesWithoutAStateTable) {
    brain->ClearStateDriven();
    // With a cut the new camera's position is reached in the frame of the switch, so no blend has
    // to be waited for.
    brain->defaultBlend.style = CinemachineBrain::BlendStyle::Cut;
    winCam->priority = 20;
    tw.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), winCam);
    // Its priority of 20 is still the higher one; being inactive is what takes it out of the
    // choice.
    winCam->gameObject()->SetActive(false);
    tw.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), followCam);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0, 4, -8)), 0.0f, 1e-4f);
    // Equal priority: the camera enabled last wins.
    winCam->priority = 10;
    winCam->gameObject()->SetActive(true);
    tw.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), winCam);
}

TEST_F(CameraRigFixture, FieldOfViewBlendsIntoTheCamera) {
    winCam->fieldOfView = 40.0f;
    tw.Frame();
    animator->Play("WinCamera");
    tw.Frame();
    tw.Run(0.5);
    // At half time the eased weight is 0.5, and 50 is halfway to 40 from 60, the value followCam
    // is expected to have by default.
    EXPECT_NEAR(brain->GetComponent<Camera>()->fieldOfView, 50.0f, 0.5f);
}
