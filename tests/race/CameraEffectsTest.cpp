/*
 * Checks how camera shake, camera choice and smoke puffs behave over simulated time. The fixture
 * wires a camera controller by hand to an animator and two virtual cameras, so the shake can be
 * read straight after each call, while the last test builds the full rig and reads the brain's
 * choice instead. Time moves only through the test world, so each amplitude follows from the
 * seconds run since the shake began.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/CinemachineBrain.h"
#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/anim/ParticleSystem.h"
#include "game/race/CameraController.h"
#include "game/race/EffectManager.h"
#include "support/TestWorld.h"

namespace {

struct CameraFixture : ::testing::Test {
    TestWorld tw;
    CameraController* cam = nullptr;
    Engine::Animator* animator = nullptr;

    void SetUp() override {
        // The batch lives to the end of SetUp, so the controller, its animator and both cameras
        // are wired together before it closes.
        Engine::World::ConstructionBatch batch(tw.world);
        Engine::GameObject* go = Engine::GameObject::Create("Cameras");
        animator = go->AddComponent<Engine::Animator>();
        animator->SetController(CameraController::MakeAnimatorController());
        cam = go->AddComponent<CameraController>();
        auto* follow = Engine::GameObject::Create("FollowCam", go->transform())
                           ->AddComponent<Engine::CinemachineVirtualCamera>();
        follow->AddNoise();
        cam->_followCam = follow;
        cam->_winCam = Engine::GameObject::Create("WinCam", go->transform())
                           ->AddComponent<Engine::CinemachineVirtualCamera>();
    }
};

}  // namespace

TEST_F(CameraFixture, ShakeFadesAlongTheCurveToRest) {
    cam->ShakeCamera();
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), CameraController::SHAKE_INTENSITY);
    // The default shake starts at 2.0 and lasts 0.5 s, so half way it reads 1.0. The further 0.3 s
    // brings the total to 0.55 s, just past the end.
    tw.Run(0.25, 0.05);
    EXPECT_NEAR(cam->ShakeAmplitude(), 1.0f, 0.05f);  // the default curve falls linearly
    tw.Run(0.3, 0.05);
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), 0.0f);
    EXPECT_FLOAT_EQ(cam->CurrentShakeDuration(), 0.0f);
}

TEST_F(CameraFixture, OnlyAShakeAtLeastAsLongReplacesTheRunningOne) {
    cam->ShakeCamera();
    // 0.2 s of the 0.5 s shake are left here, so reading 2.0 after the next call proves a restart
    // and not a continued fade.
    tw.Run(0.3, 0.05);
    cam->ShakeCamera();  // an equal one restarts from full strength
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), 2.0f);

    cam->ShakeCamera(7.0f, 1.0f);  // the boost replaces the obstacle shake
    tw.Run(1.0, 0.05);
    // Had the obstacle shake been accepted, the amplitude would jump to 2.0 and the duration would
    // no longer read 7.
    const float boost = cam->ShakeAmplitude();
    cam->ShakeCamera();  // an obstacle shake during the boost is ignored
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), boost);
    EXPECT_FLOAT_EQ(cam->CurrentShakeDuration(), 7.0f);
    tw.Run(1.0, 0.05);
    EXPECT_LT(cam->ShakeAmplitude(), boost);
    EXPECT_GT(cam->ShakeAmplitude(), 0.0f);

    cam->StopShake();  // the boost ending
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), 0.0f);
    tw.Run(0.5, 0.05);
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), 0.0f);
}

TEST_F(CameraFixture, StatesPickTheCameraAndTheWinEndsTheShake) {
    cam->ShakeCamera(7.0f, 1.0f);
    cam->ShowWinCamera();
    EXPECT_TRUE(animator->IsInState(CameraController::WIN_STATE));
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), 0.0f);
    EXPECT_FLOAT_EQ(cam->CurrentShakeDuration(), 0.0f);
    cam->ResetCamera();
    EXPECT_TRUE(animator->IsInState(CameraController::FOLLOW_STATE));

    // A close-up stops the fade where it is; it does not silence the shake.
    Engine::GameObject* pen = Engine::GameObject::Create("Enclosure");
    cam->ShakeCamera();
    tw.Run(0.1, 0.05);
    const float left = cam->ShakeAmplitude();
    cam->SetTargetWinCam(pen->transform());
    // With the 0.1 s already run this makes 0.6 s, longer than the 0.5 s shake. A fade still
    // running would have reached zero, so an unchanged amplitude shows that it was halted.
    tw.Run(0.5, 0.05);
    EXPECT_TRUE(animator->IsInState(CameraController::WIN_STATE));
    EXPECT_EQ(cam->_winCam->follow.Get(), pen->transform());
    EXPECT_EQ(cam->_winCam->lookAt.Get(), pen->transform());
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), left);

    cam->ShakeCamera();
    // Disabling the component, unlike the close-up, must bring the shake to zero at once.
    cam->SetEnabled(false);
    EXPECT_FLOAT_EQ(cam->ShakeAmplitude(), 0.0f);
}

TEST(EffectManagerTest, SmokeSitsOnTheRacerMovesWithItAndRemovesItself) {
    TestWorld tw;
    Engine::GameObject* racer = Engine::GameObject::Create("Racer");
    racer->transform()->SetPosition({1.5f, 0.0f, 20.0f});
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<EffectManager>();
    Engine::GameObject* puff = effects->ShowSmokeTransition(racer->transform());
    ASSERT_TRUE(puff);
    // The puff destroys itself later, so its end is checked through this reference, which then
    // turns false; the raw pointer must not be used after that.
    Engine::Ref<Engine::GameObject> handle = puff;
    EXPECT_EQ(puff->transform()->parent(), racer->transform());
    EXPECT_EQ(puff->transform()->localPosition(), glm::vec3(0.0f));
    ASSERT_TRUE(puff->GetComponent<Engine::ParticleSystem>());
    tw.Frame();
    EXPECT_TRUE(puff->GetComponent<Engine::ParticleSystem>()->isPlaying());
    racer->transform()->SetPosition({1.5f, 0.0f, 22.0f});
    // No frame runs between moving the racer and this read: the puff follows because it is
    // parented at local zero.
    EXPECT_FLOAT_EQ(puff->transform()->position().z, 22.0f);
    tw.Run(2.0);
    EXPECT_FALSE(handle);
    EXPECT_EQ(effects->ShowSmokeTransition(nullptr), nullptr);
}

TEST(CameraRig, TheBrainShowsTheCameraOfTheControllersState) {
    TestWorld tw;
    ShownFrames shown;
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    CameraController* cam = CameraController::CreateRig(cameraObject);
    Engine::GameObject* racer = Engine::GameObject::Create("Racer");
    racer->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    cam->SetTargets(racer->transform());
    auto* brain = cameraObject->GetComponent<Engine::CinemachineBrain>();
    tw.Run(0.5);
    EXPECT_EQ(brain->ActiveVirtualCamera(), cam->_followCam.Get());
    EXPECT_LT(cameraObject->transform()->position().z, 10.0f);  // behind the racer
    cam->ShowWinCamera();
    // The brain gets two seconds to settle on the win camera before its position is compared with
    // the racer's z of 10.
    tw.Run(2.0);
    EXPECT_EQ(brain->ActiveVirtualCamera(), cam->_winCam.Get());
    EXPECT_GT(cameraObject->transform()->position().z, 10.0f);  // in front of it
}
