#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/screens/AnimateButton.h"
#include "game/screens/ConnectionView.h"
#include "game/screens/Popup.h"
#include "game/screens/RateView.h"
#include "game/screens/Toast.h"
#include "screens/ScreensFixture.h"

using Engine::Time;

namespace {

class PopupTest : public ScreensTest {};

float PanelScale(Popup* popup) { return popup->_panel->transform()->localScale().x; }

}  // namespace

// The settings popup pauses the game: its entry runs on real time while the
// clock stands still, clicks are refused until it has finished, and the close
// button gives the clock back before the exit animation starts.
TEST_F(PopupTest, APausingPopupAnimatesOnRealTimeAndItsCloseRestoresTheClockFirst) {
    host->ShowSettingView();
    Popup* view = host->SettingView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(host->IsShowPopup);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(view->IsAllowClick);

    Run(0.2);
    const int buttonSounds = Plays("BUTTON");
    view->OnClickHide(false);  // during the entry: ignored, silently
    EXPECT_EQ(Plays("BUTTON"), buttonSounds);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Run(0.25);
    EXPECT_TRUE(view->IsAllowClick);
    EXPECT_FLOAT_EQ(PanelScale(view), 1.0f);
    EXPECT_NEAR(view->_mask->color.a, 0.7f, 1e-4f);

    Tap(view->gameObject(), "BtnClose");
    EXPECT_EQ(Plays("BUTTON"), buttonSounds + 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    Run(0.35);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_FALSE(host->IsShowPopup);
    EXPECT_TRUE(view->IsAllowClick);
}

// Popups are made once and reused; a show during the entry resets the popup
// but does not restart the animation.
TEST_F(PopupTest, ShowingAgainReusesThePopupAndAShowDuringTheEntryDoesNotRestartIt) {
    host->ShowRateView();
    Popup* first = host->RateView();
    Run(0.3);
    host->ShowRateView();  // 0.3 s into a 0.4 s entry
    EXPECT_EQ(static_cast<Popup*>(host->RateView()), first);
    EXPECT_FALSE(first->IsAllowClick);
    Run(0.12);
    EXPECT_TRUE(first->IsAllowClick);  // the first entry ended on its own time

    first->OnHide();
    Run(0.4);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    host->ShowRateView();
    EXPECT_EQ(static_cast<Popup*>(host->RateView()), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(host->_popup->childCount(), 1);
}

TEST_F(PopupTest, TheConnectionNoticeBlocksTheWatchUntilRetryEvenWhenItExistsAlready) {
    host->ShowConnectionView();
    EXPECT_TRUE(host->IsBlockConnection);
    Run(0.5);
    Tap(host->ConnectionView()->gameObject(), "BtnRetry");
    EXPECT_FALSE(host->IsBlockConnection);
    Run(0.4);
    EXPECT_FALSE(host->ConnectionView()->gameObject()->activeSelf());

    // Offline, with the connection required from level 4: the retry closes the
    // notice and the shell's check brings it straight back.
    Engine::PlayerPrefs::SetInt("require_connection", 1);
    game->OnRemoteConfigAquired();
    game->Level = 4;
    platform->reachability = Engine::NetworkReachability::NotReachable;
    game->CheckConnect();
    ASSERT_TRUE(host->ConnectionView()->gameObject()->activeSelf());
    Run(0.5);
    Tap(host->ConnectionView()->gameObject(), "BtnRetry");
    Run(0.4);
    EXPECT_TRUE(host->ConnectionView()->gameObject()->activeSelf());
    EXPECT_TRUE(host->IsBlockConnection);
}

// The throttle and the toast itself run on real time, so messages appear
// and go while the game is paused.
TEST_F(PopupTest, ToastsAreThrottledOnRealTimeAndGoAfterThreeSeconds) {
    Time::SetTimeScale(0.0f);
    host->ShowToast("first");
    host->ShowToast("dropped");
    auto toasts = [&] { return host->_overLay->gameObject()->GetComponentsInChildren<Toast>(); };
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->_text->text, "first");
    Run(0.55);
    host->ShowToast("still dropped");
    EXPECT_EQ(toasts().size(), 1u);
    Run(0.1);
    host->ShowToast("second");
    EXPECT_EQ(toasts().size(), 2u);

    Toast* first = toasts()[0];
    EXPECT_GT(first->transform()->localPosition().y, 50.0f);  // rising towards 300
    Run(1.4);                                                 // 2.05 s: fading
    EXPECT_LT(first->_canvasGroup->alpha(), 1.0f);
    Run(0.6);  // 2.65 s: faded out, still there
    EXPECT_EQ(first->_canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(toasts().size(), 2u);
    Run(0.5);  // 3.15 s
    EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(PopupTest, TheHostShowsTheCoinsAndStandsInForTheServiceLayer) {
    UserData::SetCoin(1500);
    EXPECT_EQ(host->_textCoin->text, "1.5K");
    EXPECT_FALSE(host->_versionText->gameObject()->activeSelf());
    auto& hooks = QuillmoorSDK::QM_GameHooks::Get();
    ASSERT_TRUE(hooks.ShowVersionText);
    hooks.ShowVersionText(true);
    EXPECT_TRUE(host->_versionText->gameObject()->activeSelf());
    EXPECT_EQ(host->_versionText->text.rfind("Version: ", 0), 0u);
    hooks.ShowCoinPanel(false);
    EXPECT_FALSE(host->_coinPanel->activeSelf());
    // No splash screen in this scene: the cover is "done" at once.
    int called = 0;
    hooks.ShowSplash(
        true, [&] { ++called; }, 1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(hooks.IsSplashing());

    Engine::Destroy(host->gameObject());
    Frame();
    EXPECT_FALSE(hooks.ShowSplash);
    EXPECT_FALSE(hooks.ShowCoinPanel);
}

TEST_F(PopupTest, APressAnimationWithinItsGuardTimeIsRefused) {
    Engine::GameObject* go =
        Engine::UiFactory::Rect(host->_popup.Get(), "Btn", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* animation = go->AddComponent<AnimateButton>();
    animation->_spamDuration = 0.3f;
    Time::SetTimeScale(0.0f);  // the animation and its guard run on real time
    animation->ScaleIn();
    Run(0.1);
    animation->ScaleIn();  // refused
    Run(0.15);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    Run(0.1);
    animation->ScaleIn();
    Run(0.04);
    EXPECT_LT(go->transform()->localScale().x, 0.95f);
}
