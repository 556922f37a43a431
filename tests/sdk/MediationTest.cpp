/*
 * Drives the ads from the request to the closed card on a test network and checks what the game
 * sees: callbacks, focus changes, showing flags and logged events. StartAds builds the manager,
 * and a test then asks for an ad, runs the clock until the card is up, and closes it or lets it
 * play out. Some waits follow game time and others real time, so several tests stop the game clock
 * to tell them apart. Switches on the network and values in PlayerPrefs force failures and
 * disabled formats; those read at the start must be set before StartAds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "SdkFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/QM_Data.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/CardLayout.h"
#include "sdk/mediation/Interstitials.h"
#include "sdk/mediation/MediationManager.h"
#include "sdk/mediation/Rewarded.h"

using namespace QuillmoorSDK;
using Engine::PlayerPrefs;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Records the focus notifications every component receives.
class FocusProbe : public Engine::Component {
public:
    // In order of arrival: false when an ad takes the focus, true when it gives it back.
    std::vector<bool> focus;
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
};

class MediationTest : public SdkTest {
protected:
    // The services as the boot scene holds them, with the ads started and loaded.
    void StartAds(bool waitForLoads = true) {
        // Can be called again after Relaunch(); mediation and probe then point to the new
        // session's components.
        StartFirebase();
        probe = Engine::GameObject::Create("Probe")->AddComponent<FocusProbe>();
        Engine::GameObject* go = Engine::GameObject::Create("Ads");
        mediation = go->AddComponent<MediationManager>();
        Frame();
        mediation->InitializeMediation();
        // Tests that make loads fail or disable a format pass false, since the wait below would
        // time out for them.
        if (!waitForLoads) return;
        ASSERT_TRUE(RunUntil(
            [&] {
                // Only the two full-screen formats are waited for; the banner and the MREC are
                // not.
                return network().IsLoaded(settings.interstitial.android) &&
                       network().IsLoaded(settings.rewarded.android);
            },
            5.0));
    }
    // Valid only after StartAds, which sets the manager it reaches through.
    Interstitials& inter() { return *mediation->InterstitialAds(); }
    std::optional<bool> ShowInterstitial(bool isResume = false) {
        std::optional<bool> result;
        mediation->ShowInterstitials(isResume, [&result](bool ok) { result = ok; });
        lastResult = &result;
        return result;
    }
    // Counts exact matches, so "af_inters_displayed" does not include
    // "af_inters_displayed_20_times".
    int CountOf(const std::string& service, const std::string& name) {
        int n = 0;
        for (auto& e : Events(service)) n += e == name;
        return n;
    }

    MediationManager* mediation = nullptr;
    FocusProbe* probe = nullptr;
    std::optional<bool>* lastResult = nullptr;
};

TEST_F(MediationTest, AnInterstitialWaitsForTheIntervalOfGameTime) {
    StartAds();
    int covers = 0, uncovers = 0;
    QM_GameHooks::Get().ShowSplash = [&](bool cover, std::function<void()> done, float time) {
        (cover ? covers : uncovers)++;
        // Covering is asked for over half a second, uncovering over a full one.
        EXPECT_FLOAT_EQ(time, cover ? 0.5f : 1.0f);
        // Answers at once, so any wait seen before the card comes from the code under test and not
        // from this hook.
        if (done) done();
    };
    mediation->ResetInterTimer();  // the end of the open-ad wait
    Engine::Log::Capture log;
    std::optional<bool> result;
    mediation->ShowInterstitials(false, [&](bool ok) { result = ok; });
    EXPECT_TRUE(log.Contains("Interstitial threshold not reacherd 30 sec left"));
    // A request refused for being early does not count as eligible.
    EXPECT_THAT(Events("attribution"), Not(Contains("af_inters_ad_eligible")));

    Engine::Time::SetTimeScale(0.0f);  // a popup stops the game clock: the timer stands still
    // Longer than the 30-second interval, so a timer running on real time would be past it by now.
    Run(40.0);
    EXPECT_FLOAT_EQ(inter().TimeInter(), 0.0f);
    Engine::Time::SetTimeScale(1.0f);
    Run(30.5);
    mediation->ShowInterstitials(false, [&](bool ok) { result = ok; });
    // The flag is up from the moment of the request, before there is a card.
    EXPECT_TRUE(MediationManager::IsShowingAds());
    EXPECT_EQ(covers, 1);
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);
    // 0.45 and then 0.1 seconds place the two checks on either side of the half second.
    Run(0.45);
    EXPECT_EQ(AdCard::Current(), nullptr);  // half a second of real time behind the cover
    Run(0.1);
    AdCard* card = AdCard::Current();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->kind(), AdCard::Kind::Interstitial);
    // The cover is lifted once the card is there to take its place.
    EXPECT_EQ(uncovers, 1);
    EXPECT_THAT(probe->focus, ElementsAre(false));

    card->Close();
    EXPECT_THAT(probe->focus, ElementsAre(false, true));
    // The answer arrives during Close(), with no frame run in between.
    ASSERT_EQ(result, true);
    EXPECT_FALSE(MediationManager::IsShowingAds());
    // The interval starts over, so the next interstitial has to wait for it again.
    EXPECT_FLOAT_EQ(inter().TimeInter(), 0.0f);
    EXPECT_THAT(Events("attribution"), Contains("af_inters_displayed_1_times"));
    EXPECT_EQ(QM_Data::AFInterDisplayedTime(), 1);
    EXPECT_EQ(CountOf("analytics", "ad_impression"), 1);
    // The single impression is matched by a single revenue row.
    EXPECT_EQ(Events("ad_revenue").size(), 1u);
    // The next one loads at once.
    EXPECT_TRUE(RunUntil([&] { return network().IsLoaded(settings.interstitial.android); }, 2.0));
}

TEST_F(MediationTest, AResumeInterstitialIgnoresTheIntervalButNotADisabledFormat) {
    StartAds();
    mediation->ResetInterTimer();
    // The timer has just been reset, so an ordinary request would be refused here; the resume flag
    // gets past that. A null callback is accepted.
    mediation->ShowInterstitials(true, nullptr);
    Run(1.0);
    ASSERT_NE(AdCard::Current(), nullptr);
    AdCard::Current()->WatchToEnd();

    // With the interstitial part disabled nothing happens and nothing answers.
    PlayerPrefs::SetInt("mediation_enable_ad", 0);
    // The preference is written before the relaunch, so that the new session starts with the
    // format disabled.
    Relaunch();
    StartAds(false);
    Run(2.0);
    EXPECT_FALSE(inter().IsInit());
    EXPECT_FALSE(MediationManager::IsInitialize());
    // The switch stops the interstitials but not the rewarded ads.
    EXPECT_TRUE(mediation->RewardedAds()->IsInit());
    bool answered = false;
    mediation->ShowInterstitials(true, [&](bool) { answered = true; });
    Run(2.0);
    // Unlike an ad that is not ready, which answers false, a disabled format never calls back.
    EXPECT_FALSE(answered);
    EXPECT_EQ(AdCard::Current(), nullptr);
}

TEST_F(MediationTest, NotReadyAnswersFalseAtOnce) {
    // Set before the ads start, so that the very first requests already come back without an ad.
    network().switches().fill = false;
    StartAds(false);
    Run(2.0);
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        Engine::Log::Capture log;
        std::optional<bool> result;
        if (rewarded)
            mediation->ShowRewarded([&](bool ok) { result = ok; });
        else
            mediation->ShowInterstitials(true, [&](bool ok) { result = ok; });
        // An empty optional is not equal to false, so this also proves that the callback ran, and
        // that it did so without a frame.
        EXPECT_EQ(result, false);
        EXPECT_TRUE(log.Contains(rewarded ? "Rewarded Ad not ready" : "Interstitial Ad not ready"));
        EXPECT_FALSE(MediationManager::IsShowingAds());
    }
}

// Failed loads retry after 2, 4, 8, 16, 32, 64, 64 ... seconds of game time.
TEST_F(MediationTest, FailedLoadsBackOffExponentiallyOnGameTime) {
    // Both kinds of failure must follow the same schedule.
    for (bool noFill : {false, true}) {
        SCOPED_TRACE(noFill ? "no fill" : "network error");
        Relaunch();
        settings.adLoadDelaySeconds = 0.0;
        // With no load delay, the gaps between requests consist of the retry wait alone.
        network().switches().loadDelay = 0.0;
        if (noFill)
            network().switches().fill = false;
        else
            network().switches().failLoads = true;
        StartAds(false);
        const std::string unit = settings.interstitial.android;
        // The first request is the starting point; the gaps are measured from here in game time.
        ASSERT_TRUE(RunUntil([&] { return network().LoadRequests(unit) == 1; }, 1.0, 0.01));
        std::vector<double> gaps;
        double last = Engine::Time::time();
        int seen = 1;
        while (gaps.size() < 8) {
            // Steps of 0.01 seconds keep the measuring error well inside the tolerance of 0.05.
            Frame(0.01);
            if (network().LoadRequests(unit) > seen) {
                seen = network().LoadRequests(unit);
                gaps.push_back(Engine::Time::time() - last);
                last = Engine::Time::time();
            }
        }
        // The wait doubles with each failure and is capped at the sixth: 2 to the power of 6 is
        // 64, and the seventh and eighth stay there. The eight gaps add up to 254 seconds.
        const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
        for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.05) << "retry " << i;
        // Eight gaps lie between nine requests, and at the ninth eight failures have been counted.
        EXPECT_EQ(inter().RetryAttempt(), 8);

        // Loading again resets the count; the game clock stopping holds the retry.
        network().switches().failLoads = false;
        network().switches().fill = true;
        Engine::Time::SetTimeScale(0.0f);
        // More than three times the longest wait, so a retry on real time would have raised the
        // request count.
        Run(200.0, 0.25);
        EXPECT_EQ(network().LoadRequests(unit), seen);
        Engine::Time::SetTimeScale(1.0f);
        // The limit leaves room for one full wait of 64 seconds.
        ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(unit); }, 70.0, 0.25));
        EXPECT_EQ(inter().RetryAttempt(), 0);
    }
}

TEST_F(MediationTest, ARewardIsPaidOnlyWhenWatchedToTheEnd) {
    StartAds();
    // Closed early: the callback is never called.
    int calls = 0;
    bool earned = false;
    // The comma operator counts the call first and then stores its answer.
    mediation->ShowRewarded([&](bool ok) { ++calls, earned = ok; });
    EXPECT_TRUE(MediationManager::IsShowingAds());
    Run(0.1);
    AdCard* card = AdCard::Current();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->kind(), AdCard::Kind::Rewarded);
    // The reward takes 5 seconds, so closing after about 2 is too early.
    Run(2.0);
    card->Close();
    Run(0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(MediationManager::IsShowingAds());
    // The unanswered callback is kept after the close instead of being called with false.
    EXPECT_TRUE(mediation->RewardedAds()->HasPendingCallBack());

    // Played to the end by time (the game clock stopped meanwhile): paid once, before the close.
    ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.rewarded.android); }, 2.0));
    mediation->ShowRewarded([&](bool ok) { ++calls, earned = ok; });
    Engine::Time::SetTimeScale(0.0f);
    // The card counts real time: 5.2 seconds are enough although the game clock stands still.
    Run(5.2);
    // Both callbacks raise the same counter, so 1 also shows that the one left from the abandoned
    // ad was not run.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(earned);
    ASSERT_NE(AdCard::Current(), nullptr);
    AdCard::Current()->Close();
    Engine::Time::SetTimeScale(1.0f);
    // Closing after the reward does not pay a second time.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CountOf("attribution", "af_rewarded_ad_displayed"), 2);
    EXPECT_EQ(CountOf("attribution", "af_rewarded_ad_eligible"), 2);

    // WatchToEnd, as the autopilot does.
    ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.rewarded.android); }, 2.0));
    mediation->ShowRewarded([&](bool ok) { ++calls, earned = ok; });
    Run(0.1);
    AdCard::Current()->WatchToEnd();
    EXPECT_EQ(calls, 2);
    // Three ads, each taking the focus and giving it back; the last pair comes from WatchToEnd,
    // which closes the card too.
    EXPECT_THAT(probe->focus, ElementsAre(false, true, false, true, false, true));
}

TEST_F(MediationTest, AFailedDisplayAnswersFalseAndLoadsAgain) {
    StartAds();
    // Switched on after the loads are done, so that both ads are ready and only their display
    // fails.
    network().switches().failShow = true;
    std::optional<bool> rewarded, interstitial;
    mediation->ShowRewarded([&](bool ok) { rewarded = ok; });
    mediation->ShowInterstitials(true, [&](bool ok) { interstitial = ok; });
    Run(1.0);
    EXPECT_EQ(rewarded, false);
    EXPECT_EQ(interstitial, false);
    EXPECT_FALSE(MediationManager::IsShowingAds());
    EXPECT_EQ(AdCard::Current(), nullptr);
    // No card came up, so the game never lost the focus.
    EXPECT_TRUE(probe->focus.empty());
    // The load at the start and at least one more after the failed display.
    EXPECT_GE(network().LoadRequests(settings.rewarded.android), 2);
}

TEST_F(MediationTest, OnlyTheFirstTwentyDisplaysAreCounted) {
    // Begins at 19, so the two displays below are the 20th and the 21st and fall on either side of
    // the limit.
    QM_Data::SetAFInterDisplayedTime(19);
    StartAds();
    for (int i = 0; i < 2; ++i) {
        mediation->ShowInterstitials(true, nullptr);
        Run(1.0);
        ASSERT_NE(AdCard::Current(), nullptr);
        AdCard::Current()->Close();
        // The next pass needs a loaded ad, since a request without one would only be answered with
        // false.
        ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.interstitial.android); }, 2.0));
    }
    // The stored count and the plain event go on past 20; only the numbered event stops.
    EXPECT_EQ(QM_Data::AFInterDisplayedTime(), 21);
    EXPECT_EQ(CountOf("attribution", "af_inters_displayed"), 2);
    EXPECT_THAT(Events("attribution"), Contains("af_inters_displayed_20_times"));
    EXPECT_THAT(Events("attribution"), Not(Contains("af_inters_displayed_21_times")));
}

TEST_F(MediationTest, BannerAndMrecFollowTheirSwitches) {
    int coinPanelShown = 0, coinPanelHidden = 0;
    QM_GameHooks::Get().ShowCoinPanel = [&](bool show) { (show ? coinPanelShown : coinPanelHidden)++; };
    StartAds();
    const std::string banner = settings.banner.android, mrec = settings.mrec.android;
    // The extra is already set by the start, before the banner is first shown.
    EXPECT_EQ(network().BannerExtras(banner).at("adaptive_banner"), "true");
    mediation->ShowBanner(true);
    EXPECT_TRUE(network().IsBannerVisible(banner));
    // The same object is checked after each call: hiding the banner switches it off but does not
    // remove it.
    Engine::GameObject* drawn = tw->world.Find("TestAdView");
    ASSERT_NE(drawn, nullptr);  // the screen shows it
    EXPECT_TRUE(drawn->activeSelf());
    mediation->ShowBanner(false);
    EXPECT_FALSE(drawn->activeSelf());
    mediation->ShowBanner(true);

    mediation->ShowMrec(true);  // "show_mrec" is false by default: nothing changes
    EXPECT_FALSE(network().IsMRecVisible(mrec));
    EXPECT_EQ(coinPanelHidden + coinPanelShown, 0);
    PlayerPrefs::SetInt("show_mrec", 1);
    mediation->ShowMrec(true);
    EXPECT_TRUE(network().IsMRecVisible(mrec));
    // The MREC and the coin panel take turns: showing one hides the other, and hiding the MREC
    // brings the panel back.
    EXPECT_EQ(coinPanelHidden, 1);
    mediation->ShowMrec(false);
    EXPECT_FALSE(network().IsMRecVisible(mrec));
    EXPECT_EQ(coinPanelShown, 1);

    // With the mediated formats disabled banner and MREC calls do nothing.
    PlayerPrefs::SetInt("mediation_enable_ad", 0);
    Relaunch();
    StartAds(false);
    Run(1.0);
    mediation->ShowBanner(true);
    mediation->ShowMrec(true);
    // The banner was left visible before the relaunch, so this also shows that the new session
    // does not carry that over.
    EXPECT_FALSE(network().IsBannerVisible(banner));
    EXPECT_FALSE(network().IsMRecVisible(mrec));
}

TEST_F(MediationTest, ImpressionsBeforeAnalyticsIsReadyAreHeldAndSentInOrder) {
    // Must come before StartAds, or analytics would become ready and nothing would be held.
    analytics().SetDependencies(DependencyStatus::UnavailableOther);
    StartAds();
    mediation->ShowInterstitials(true, nullptr);
    Run(1.0);
    AdCard::Current()->Close();
    mediation->ShowBanner(true);
    Run(1.0);
    // One impression from the interstitial and one from the banner.
    EXPECT_EQ(mediation->HeldImpressionCount(), 2u);
    EXPECT_EQ(CountOf("analytics", "ad_impression"), 0);
    EXPECT_EQ(Events("ad_revenue").size(), 2u);  // revenue is reported at once

    // The dependencies resolve on a later check (the connection came back).
    analytics().SetDependencies(DependencyStatus::Available);
    // Run by hand here, as the changed status takes effect only with a new check.
    FirebaseManager::Instance()->CheckFirebaseDependencies();
    ASSERT_TRUE(RunUntil([] { return FirebaseManager::IsReady(); }, 2.0));
    EXPECT_EQ(mediation->HeldImpressionCount(), 0u);
    const auto rows = clients.eventLog->Read("analytics");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "ad_impression");
    // The interstitial was shown first, so its row must come before the banner's.
    EXPECT_NE(rows[0].parameters.find(R"("ad_format":"INTER")"), std::string::npos);
    EXPECT_NE(rows[1].parameters.find(R"("ad_format":"BANNER")"), std::string::npos);
    // A match at position 0 means the text begins this way, which pins the order of the first
    // fields as well.
    EXPECT_EQ(rows[0].parameters.find(R"({"ad_platform":"AppLovin","ad_source":)"), 0u);
}

TEST_F(MediationTest, ThePlayerUsesTheCardsButtons) {
    StartAds();
    std::vector<bool> states;
    auto stateHandler =
        MediationManager::onAdsStateChange->Add([&](bool showing) { states.push_back(showing); });
    int clicks = 0;
    // Listens on the network itself, to show that a tap on the ad gets that far.
    network().Rewarded.OnAdClicked.Add([&](const std::string&, const AdInfo&) { ++clicks; });
    bool earned = false;
    mediation->ShowRewarded([&](bool ok) { earned = ok; });
    Run(0.1);
    AdCard* card = AdCard::Current();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->closeButton(), nullptr);
    EXPECT_EQ(card->GetComponent<Engine::Canvas>()->sortingOrder, CardLayout::SORTING_ORDER);
    // Looks the label up at every call, because its text changes once the reward is earned.
    auto closeLabel = [&] { return card->closeButton()->GetComponentInChildren<Engine::Text>()->text; };
    EXPECT_EQ(closeLabel(), "Close (no reward)");
    EXPECT_EQ(card->statusText()->text, "Reward in 5 s");
    card->adButton()->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    // Together with the 0.1 seconds above this passes the 5 seconds announced on the card.
    Run(5.0);
    EXPECT_TRUE(earned);
    EXPECT_EQ(card->statusText()->text, "Reward earned");
    EXPECT_EQ(closeLabel(), "Close");
    card->closeButton()->onClick.Invoke();
    EXPECT_EQ(AdCard::Current(), nullptr);
    Run(0.1);
    EXPECT_THAT(states, ElementsAre(true, false));
    // The event is static and outlives this test, while the handler refers to the local vector, so
    // it has to be removed before returning.
    MediationManager::onAdsStateChange->Remove(stateHandler);
}

// The same session on the stepped clock leaves the same event log, row for
// row, down to the frame and the clock reading.
TEST_F(MediationTest, ASessionRepeatsExactly) {
    auto session = [&] {
        // Counters kept in the preferences, such as the number of interstitials displayed, would
        // otherwise make the second session's events differ.
        prefs->DeleteAll();
        Relaunch();
        // Written before the ads start. The interval of 10 seconds lets the interstitial after 12
        // seconds through.
        WriteValues(R"({"ads_interval": 10, "show_mrec": true})");
        StartAds();
        Run(12.0);
        mediation->ShowInterstitials(false, nullptr);
        Run(1.0);
        if (AdCard::Current()) AdCard::Current()->Close();
        mediation->ShowRewarded([](bool) {});
        Run(6.0);
        if (AdCard::Current()) AdCard::Current()->Close();
        mediation->ShowBanner(true);
        mediation->ShowMrec(true);
        Run(3.0);
        std::vector<std::string> rows;
        // Frame and clock reading are part of each row, so an event that comes one frame later
        // already counts as a difference.
        for (auto& r : clients.eventLog->Read())
            rows.push_back(r.service + "|" + r.name + "|" + r.parameters + "|" + std::to_string(r.frame) +
                           "|" + std::to_string(r.realtime));
        return rows;
    };
    const auto first = session();
    const auto second = session();
    // Two empty logs would be equal too; this makes sure there was something to compare.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, second);
}

// A player's taps: the card's backdrop keeps them from the game underneath,
// and its close button closes it.
TEST_F(MediationTest, TheCardTakesThePlayersTapsAboveTheGame) {
    StartAds();
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::GameObject* hud = Engine::GameObject::Create("Hud", nullptr, true);
    hud->AddComponent<Engine::Canvas>();
    hud->AddComponent<Engine::CanvasScaler>();
    Engine::GameObject* under = Engine::GameObject::Create("GameButton", hud->transform(), true);
    // Covers the whole 1080 by 1920 screen, so a tap at any point would reach the game if nothing
    // lay above it.
    static_cast<Engine::RectTransform*>(under->transform())->SetSizeDelta({1080, 1920});
    under->AddComponent<Engine::Image>();
    int gameTaps = 0;
    under->AddComponent<Engine::Button>()->onClick.Add([&] { ++gameTaps; });
    auto tap = [&](glm::vec2 at) {
        Engine::Input::InjectPointerDown(at);
        Frame();
        Engine::Input::InjectPointerUp(at);
        Frame();
    };
    // Shows first that the button reacts at this very point; without that, the unchanged count
    // under the card would prove nothing.
    tap({100, 1800});
    EXPECT_EQ(gameTaps, 1);

    mediation->ShowInterstitials(true, nullptr);
    Run(1.0);
    AdCard* card = AdCard::Current();
    ASSERT_NE(card, nullptr);
    tap({100, 1800});  // on the card's backdrop
    EXPECT_EQ(gameTaps, 1);
    // The backdrop swallows the tap without closing the card.
    EXPECT_EQ(AdCard::Current(), card);
    const auto* close = static_cast<Engine::RectTransform*>(card->closeButton()->transform());
    tap(close->worldRect().center());
    EXPECT_EQ(AdCard::Current(), nullptr);
    Run(0.1);
    // With the card gone the same point belongs to the game again.
    tap({100, 1800});
    EXPECT_EQ(gameTaps, 2);
}

}  // namespace
