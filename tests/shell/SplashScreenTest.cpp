/*
 * Drives the splash screen's cover and uncover requests on stepped game time and checks the
 * material's percent, the callbacks and the showing state. The fixture builds the component's
 * objects by hand and leaves the screen covered, which is where each test starts. A percent of 1
 * is the end of covering and 0 the end of uncovering.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/ui/RawImage.h"
#include "game/screens/SplashScreen.h"

using namespace Engine;

namespace {
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Splash", nullptr, true);
        splash = go->AddComponent<SplashScreen>();
        GameObject* image = GameObject::Create("Image", go->transform(), true);
        splash->_splashImage = image->AddComponent<RawImage>();
        // A new material for each test, so no percent carries over from the one before.
        splash->_splashMaterial = std::make_shared<Material>();
        splash->_combineGroup = GameObject::Create("Group", go->transform(), true);
        splash->Awake();  // the authored fields are set after creation here
    }
    float Percent() const { return splash->_splashMaterial->GetFloat(SplashScreen::PERCENT); }

    TestWorld tw;
    SplashScreen* splash = nullptr;
};
}  // namespace

TEST_F(SplashTest, CoveringWhileCoveredCallsBackAtOnce) {
    int called = 0;
    // The cover is already up, so the callback must run inside the call: no frame is stepped here.
    splash->ShowSplashScreen(
        true, [&] { ++called; }, 1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(splash->IsShowing());
}

TEST_F(SplashTest, UncoverWipesOnGameTimeAndHidesTheCover) {
    int called = 0;
    splash->ShowSplashScreen(
        false, [&] { ++called; }, 0.5f);
    EXPECT_EQ(splash->_splashMaterial->GetInt(SplashScreen::IS_INVERSE), 1);
    // Half of the 0.5 s wipe. The bounds only ask for a value near the middle, not for an exact
    // curve.
    tw.Run(0.25);
    EXPECT_GT(Percent(), 0.3f);
    EXPECT_LT(Percent(), 0.7f);
    EXPECT_EQ(called, 0);
    tw.Run(0.4);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Percent(), 0.0f);
    EXPECT_FALSE(splash->IsShowing());
    EXPECT_FALSE(splash->_combineGroup->activeSelf());
}

TEST_F(SplashTest, ASecondRequestCancelsTheFirstWipeAndBothCallbacksRunAtItsEnd) {
    std::vector<int> calls;
    splash->ShowSplashScreen(
        false, [&] { calls.push_back(1); }, 0.5f);
    tw.Run(0.2);
    splash->ShowSplashScreen(
        true, [&] { calls.push_back(2); }, 1.0f);
    // Now 0.7 s after the first request, whose wipe would have ended at 0.5 s, and halfway through
    // the second. The next 0.6 s pass the second's end at 1.0 s.
    tw.Run(0.5);
    EXPECT_TRUE(calls.empty());
    tw.Run(0.6);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(Percent(), 1.0f);
}

TEST_F(SplashTest, TheWipeStandsStillWhileTheGameClockIsStopped) {
    int called = 0;
    splash->ShowSplashScreen(
        false, [&] { ++called; }, 0.5f);
    Time::SetTimeScale(0.0f);
    // Four times the length of the wipe, stepped with a time scale of 0.
    tw.Run(2.0);
    EXPECT_EQ(called, 0);
    Time::SetTimeScale(1.0f);
    tw.Run(0.6);
    EXPECT_EQ(called, 1);
}

TEST_F(SplashTest, OffSplashUncoversAtOnce) {
    splash->OffSplash();
    EXPECT_FALSE(splash->IsShowing());
    EXPECT_EQ(Percent(), 0.0f);
    EXPECT_EQ(splash->_splashMaterial->GetInt(SplashScreen::IS_INVERSE), 1);
}
