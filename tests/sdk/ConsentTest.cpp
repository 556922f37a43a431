/*
 * Plays the consent exchange of UMPManager against a local client and records which of its three
 * callbacks run and in what order. Ask() starts one exchange; tests then answer or close the card,
 * or find that none appeared. A pause is always expected to be followed by a resume, and the final
 * callback is the signal that ads may start. The device hash used in debug mode is checked
 * separately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "sdk/UMPManager.h"
#include "sdk/Utility.h"
#include "sdk/clients/ConsentCard.h"
#include "sdk/clients/LocalConsentClient.h"

using namespace QuillmoorSDK;
using ::testing::ElementsAre;

namespace {

class ConsentTest : public SdkTest {
protected:
    // Runs the exchange as the shell does and records the calls.
    void Ask() {
        // Cleared so that a second exchange after a relaunch is judged by itself.
        calls.clear();
        ump = Engine::GameObject::Create("UMP")->AddComponent<UMPManager>();
        Frame();
        ump->InitUMP([this] { calls.push_back("callback"); },
                     [this] {
                         calls.push_back("pause");
                         // The clock really stops here, so the card has to work while game time
                         // stands still.
                         Engine::Time::SetTimeScale(0.0f);
                     },
                     [this] {
                         calls.push_back("resume");
                         Engine::Time::SetTimeScale(1.0f);
                     });
        Run(0.5);
    }
    void UseRegion(const char* region, bool debug = false) {
        // Settings first, then the relaunch, so that the services start with the new region.
        settings.consentRegion = region;
        settings.consentDebug = debug;
        Relaunch();
    }

    UMPManager* ump = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ConsentTest, OutsideTheRegionPauseAndResumeComeBackToBack) {
    UseRegion("OTHER");
    Ask();
    EXPECT_THAT(calls, ElementsAre("pause", "resume", "callback"));
    EXPECT_EQ(ConsentCard::Current(), nullptr);
}

TEST_F(ConsentTest, InTheRegionTheCardHoldsTheGameUntilAnswered) {
    UseRegion("EEA");
    Engine::GameObject::Create("Probe");
    Ask();
    ConsentCard* card = ConsentCard::Current();
    ASSERT_NE(card, nullptr);
    EXPECT_THAT(calls, ElementsAre("pause"));
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    Run(5.0);
    EXPECT_THAT(calls, ElementsAre("pause"));
    // Declining is an answer too: the final callback still runs, unlike after Dismiss().
    card->Decline();
    Run(0.2);
    EXPECT_THAT(calls, ElementsAre("pause", "resume", "callback"));
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);

    // The answer is kept: the next launch asks nothing.
    Relaunch();
    Ask();
    EXPECT_EQ(ConsentCard::Current(), nullptr);
    EXPECT_THAT(calls, ElementsAre("pause", "resume", "callback"));
}

TEST_F(ConsentTest, ClosingTheCardWithoutAnAnswerStartsNoAds) {
    UseRegion("EEA");
    Ask();
    ASSERT_NE(ConsentCard::Current(), nullptr);
    // Closing still resumes the game, but the final callback stays away and CanRequestAds() is
    // false.
    ConsentCard::Current()->Dismiss();
    Run(0.5);
    EXPECT_THAT(calls, ElementsAre("pause", "resume"));
    EXPECT_FALSE(ServiceClients::Consent().CanRequestAds());
}

TEST_F(ConsentTest, WithoutANetworkTheAdsStartAtOnce) {
    UseRegion("EEA");
    platform->reachability = Engine::NetworkReachability::NotReachable;
    Engine::Log::Capture log;
    Ask();
    // No card, so no pause either: the exchange leaves the clock alone.
    EXPECT_THAT(calls, ElementsAre("callback"));
    EXPECT_TRUE(log.Contains("UMP step 2"));
    EXPECT_EQ(ConsentCard::Current(), nullptr);
}

TEST_F(ConsentTest, DebugModeAsksAsInTheRegionWithTheHashedDevice) {
    // This region alone would show no card, so the one below comes from the debug flag.
    UseRegion("OTHER", true);
    platform->deviceId = "abc";
    Engine::Log::Capture log;
    Ask();
    // The MD5 of "abc" in upper case; Md5Sum() itself gives lower case.
    EXPECT_TRUE(log.Contains("List devices id MD5: 900150983CD24FB0D6963F7D28E17F72"));
    ASSERT_NE(ConsentCard::Current(), nullptr);
    ASSERT_NE(ConsentCard::Current()->consentButton(), nullptr);
    ConsentCard::Current()->consentButton()->onClick.Invoke();  // the player's tap
    Run(0.2);
    EXPECT_THAT(calls, ElementsAre("pause", "resume", "callback"));
}

TEST_F(ConsentTest, Md5SumIsLowerCaseHex) {
    EXPECT_EQ(Utility::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utility::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The input is "été" as UTF-8, five bytes; the digest is taken over the bytes, not the
    // characters.
    EXPECT_EQ(Utility::Md5Sum("\xc3\xa9t\xc3\xa9"), "deaf6a1e9612a4d8c221e68ee23d58d2");
}

}  // namespace
