// The zoo as the game builds it: entered from the race's zoo button, walked
// with the on-screen stick, fed through the feed button, left back to the race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShippedGame.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/race/ModelBase.h"
#include "game/race/PlayerController.h"
#include "game/screens/UIManager.h"
#include "game/zoo/ZooInfoPanel.h"
#include "game/zoo/ZooItemInfo.h"
#include "game/zoo/ZooManager.h"
#include "game/zoo/ZooPlayer.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/EventLog.h"
#include "sdk/clients/TestAdNetwork.h"
#include "sdk/mediation/Interstitials.h"
#include "sdk/mediation/MediationManager.h"

using Configs::ANIMAL_TYPE;
using Engine::PlayerPrefs;

namespace {

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// A player at `level` with `coins`, and whatever else `seed` stores; the
// rating request, which is not the zoo's, stays away.
ShippedGame::Options ZooOptions(int level, int coins, std::function<void()> seed = {},
                                std::string remote = R"({"rating_popup": false})") {
    ShippedGame::Options options;
    options.startLevel = level;
    options.remoteValues = std::move(remote);
    options.beforeBoot = [coins, seed] {
        PlayerPrefs::SetInt("Coin", coins);
        if (seed) seed();
    };
    return options;
}

class ZooVisit {
public:
    explicit ZooVisit(ShippedGame::Options options) : game(std::move(options)) {}

    ::testing::AssertionResult Enter() { return game.EnterZoo(); }
    ZooManager* zoo() const { return ZooManager::Instance(); }
    ZooPlayer* keeper() const { return zoo()->_player.Get(); }
    ZooItemInfo* Enclosure(ANIMAL_TYPE animal) const { return game.Enclosure(animal); }
    bool WalkInto(ZooItemInfo* item) { return game.WalkKeeperInto(item->AnimalType); }

    ::testing::AssertionResult Feed(int times = 1) {
        for (int i = 0; i < times; ++i)
            if (auto pressed = game.Press("BtnFeed"); !pressed) return pressed;
        return ::testing::AssertionSuccess();
    }
    bool FeedImpossible() const { return zoo()->_btnMaterial->GetInt("_IsEnable") == 1; }
    // The back button slides in 3 s after the zoo starts.
    ::testing::AssertionResult Back() {
        if (!game.RunUntilPressable("BtnBack", 5.0)) return ::testing::AssertionFailure() << "no back button";
        if (auto pressed = game.Press("BtnBack"); !pressed) return pressed;
        if (!game.RunUntil([] { return RaceManager::Instance() && !ZooManager::Instance(); }, 5.0))
            return ::testing::AssertionFailure() << "never back in the race";
        return ::testing::AssertionSuccess();
    }
    std::string Shown(const std::string& path) const {
        Engine::GameObject* go = game.Find(path);
        return go ? go->GetComponent<Engine::Text>()->text : "(hidden)";
    }
    int Events(const std::string& name) const { return Count(game.eventLog().Names("analytics"), name); }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& line : game.log().lines())
            if (line.level == Engine::LogLevel::Warning) out.push_back(line.text);
        return out;
    }

    ShippedGame game;
};

}  // namespace

// A whole visit: three feeds buy the horse level 1 ("Level 2"), the coins
// spent and the level gained add up, and the race that follows runs the
// player's horse 5 % faster while the bots' stay as they were.
TEST(ZooScene, AVisitBuysALevelTheNextRaceRuns) {
    ZooVisit visit(ZooOptions(7, 1000));
    ASSERT_TRUE(visit.Enter());
    EXPECT_EQ(visit.Events("First_zoo"), 1);
    EXPECT_TRUE(UserData::CheckUniqueKey("EnterZoo"));
    ZooItemInfo* horse = visit.Enclosure(ANIMAL_TYPE::HORSE);
    ASSERT_NE(horse, nullptr);
    EXPECT_TRUE(visit.game.Find("IconNotify", true)->activeSelf());
    ASSERT_TRUE(visit.WalkInto(horse));
    EXPECT_EQ(PlayerPrefs::GetInt("IsVisited_HORSE", 0), 1);
    visit.game.Run(0.3);
    EXPECT_EQ(visit.Shown("InfoPanel/TextName"), "Horse");
    EXPECT_EQ(visit.Shown("InfoPanel/TextLevel"), "Level 1");
    EXPECT_EQ(visit.Shown("InfoPanel/TextStats"), "+0% 速度");
    EXPECT_EQ(visit.Shown("InfoPanel/TextInfoNext"), "Next level: + 10% speed");

    ASSERT_TRUE(visit.Feed(2));
    EXPECT_EQ(UserData::Coin(), 800);
    EXPECT_EQ(PlayerPrefs::GetInt("Invested_HORSE", -1), 200);
    EXPECT_EQ(PlayerPrefs::GetInt("Level_HORSE", 0), 0);
    ASSERT_TRUE(visit.Feed());
    EXPECT_EQ(UserData::Coin(), 700);
    EXPECT_EQ(PlayerPrefs::GetInt("Invested_HORSE", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Level_HORSE", -1), 1);
    EXPECT_EQ(visit.Shown("InfoPanel/TextLevel"), "Level 2");
    EXPECT_EQ(visit.Shown("InfoPanel/TextStats"), "+10% 速度");
    EXPECT_EQ(visit.Events("Upgrade_HORSE"), 3);
    EXPECT_EQ(visit.Events("Level_2_HORSE"), 1);
    EXPECT_EQ(visit.game.Plays("button_feed"), 3);
    EXPECT_EQ(visit.game.Plays("level_up"), 1);

    ASSERT_TRUE(visit.Back());
    EXPECT_EQ(UserData::Coin(), 700);
    ASSERT_TRUE(visit.game.ReachStartScreen());
    RaceManager* race = RaceManager::Instance();
    const auto& forms = race->ListAnimal();
    const auto slot = std::find(forms.begin(), forms.end(), ANIMAL_TYPE::HORSE);
    ASSERT_NE(slot, forms.end()) << "level 7 races without the horse";
    for (const auto& racer : race->_playerController) {
        auto* form = racer->ModelObject(static_cast<int>(slot - forms.begin()))->GetComponent<ModelBase>();
        EXPECT_FLOAT_EQ(form->SpeedUpgraded(), racer->IsPlayer() ? 1.05f : 0.0f)
            << racer->gameObject()->name();
    }
    EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
}

// What a feed cannot do it explains, and spends nothing; coins above a
// threshold are not carried over.
TEST(ZooScene, FeedingAtTheEdges) {
    struct Case {
        const char* name;
        int coins;
        int level, invested;  // stored for the horse
        const char* toast;    // "" when the feed goes through
        int coinsAfter, levelAfter, investedAfter;
    };
    const Case cases[] = {
        {"99 coins", 99, 0, 0, "香蕉不够!!!", 99, 0, 0},
        {"at the maximum", 5000, 2, 0, "已到达最大等级!!!", 5000, 2, 0},
        {"250 of 300 fed", 1000, 0, 250, "", 900, 1, 0},  // 350 reach the level; 50 are gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZooVisit visit(ZooOptions(7, c.coins, [c] {
            PlayerPrefs::SetInt("Level_HORSE", c.level);
            PlayerPrefs::SetInt("Invested_HORSE", c.invested);
        }));
        ASSERT_TRUE(visit.Enter());
        ASSERT_TRUE(visit.WalkInto(visit.Enclosure(ANIMAL_TYPE::HORSE)));
        visit.game.Run(0.3);
        EXPECT_EQ(visit.FeedImpossible(), *c.toast != '\0');
        if (c.level == 2) {
            EXPECT_EQ(visit.Shown("InfoPanel/TextLevel"), "Max");
            EXPECT_FLOAT_EQ(visit.zoo()->InfoPanel()->_progress->fillAmount(), 1.0f);
            EXPECT_EQ(visit.Shown("InfoPanel/TextInfoNext"), "(hidden)");
        }
        const int clicks = visit.game.Plays("button");
        ASSERT_TRUE(visit.Feed());
        visit.game.Run(0.2);
        if (*c.toast) {
            EXPECT_TRUE(visit.game.ShowsText(c.toast));
            EXPECT_EQ(visit.game.Plays("button"), clicks + 1);
            EXPECT_EQ(visit.Events("Upgrade_HORSE"), 0);
        }
        EXPECT_EQ(UserData::Coin(), c.coinsAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Level_HORSE", 0), c.levelAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Invested_HORSE", 0), c.investedAfter);
        EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
    }
}

// A damaged save heals with one warning naming the key; the zoo shows the
// nearest sound value and feeding goes on without losing a coin.
TEST(ZooScene, DamagedStoredLevelsAndInvestmentsHeal) {
    struct Case {
        const char* name;
        std::function<void()> store;
        const char* label;
        int levelAfterFeed, investedAfterFeed;
    };
    const Case cases[] = {
        {"a negative level", [] { PlayerPrefs::SetInt("Level_HORSE", -5); }, "Level 1", 0, 100},
        {"a huge level", [] { PlayerPrefs::SetInt("Level_HORSE", 2000000000); }, "Max", 2, 0},
        {"a level that is text", [] { PlayerPrefs::SetString("Level_HORSE", "lots"); }, "Level 1", 0, 100},
        {"a huge investment", [] { PlayerPrefs::SetInt("Invested_HORSE", 2000000000); }, "Level 1", 1, 0},
        {"a negative investment", [] { PlayerPrefs::SetInt("Invested_HORSE", -300); }, "Level 1", 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZooVisit visit(ZooOptions(7, 1000, c.store));
        ASSERT_TRUE(visit.Enter());
        ASSERT_TRUE(visit.WalkInto(visit.Enclosure(ANIMAL_TYPE::HORSE)));
        visit.game.Run(0.3);
        EXPECT_EQ(visit.Shown("InfoPanel/TextLevel"), c.label);
        const int before = UserData::Coin();
        ASSERT_TRUE(visit.Feed());
        EXPECT_EQ(UserData::Coin(), c.levelAfterFeed == 2 ? before : before - 100);
        EXPECT_EQ(PlayerPrefs::GetInt("Level_HORSE", 0), c.levelAfterFeed);
        EXPECT_EQ(PlayerPrefs::GetInt("Invested_HORSE", 0), c.investedAfterFeed);
        int warnings = 0;
        for (const std::string& w : visit.Warnings()) warnings += w.find("_HORSE") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
    }
}

// Entering marks an enclosure visited for good; entering the current one
// again, or leaving one that is not current, leaves the panel alone; a closed
// enclosure shows its lock and no animal, and opens no panel.
TEST(ZooScene, EnteringAndLeavingEnclosures) {
    ZooVisit visit(ZooOptions(7, 1000));
    ASSERT_TRUE(visit.Enter());
    ZooItemInfo* horse = visit.Enclosure(ANIMAL_TYPE::HORSE);
    ZooItemInfo* fish = visit.Enclosure(ANIMAL_TYPE::FISH);
    ZooItemInfo* cheetah = visit.Enclosure(ANIMAL_TYPE::CHEETAH);  // opens at 26
    ASSERT_TRUE(horse && fish && cheetah);
    EXPECT_TRUE(horse->_iconNotify->activeSelf());
    EXPECT_FALSE(cheetah->_model->activeSelf());
    EXPECT_TRUE(cheetah->_lockSign->activeSelf());
    ASSERT_TRUE(visit.WalkInto(horse));
    EXPECT_FALSE(horse->_iconNotify->activeSelf());
    visit.game.Run(0.4);
    ZooInfoPanel* panel = visit.zoo()->InfoPanel();
    const glm::vec3 shown = panel->transform()->localScale();
    EXPECT_NEAR(shown.x, panel->_targetScale, 1e-3f);

    horse->OnTriggerEnter(nullptr);  // a second body in the same enclosure
    visit.game.Frame();
    EXPECT_EQ(panel->transform()->localScale(), shown) << "the panel popped in again";
    fish->OnTriggerExit(nullptr);
    visit.game.Frame();
    EXPECT_EQ(visit.zoo()->CurrentItem(), horse);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    cheetah->OnTriggerEnter(nullptr);
    EXPECT_EQ(visit.zoo()->CurrentItem(), horse);

    ASSERT_TRUE(visit.game.WalkKeeperOut());
    visit.game.Run(0.3);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(visit.game.FindButton("BtnFeed"), nullptr);
    ASSERT_TRUE(visit.Back());
    ASSERT_TRUE(visit.Enter());
    EXPECT_FALSE(visit.Enclosure(ANIMAL_TYPE::HORSE)->_iconNotify->activeSelf()) << "visited is for good";
    EXPECT_TRUE(visit.Enclosure(ANIMAL_TYPE::FISH)->_iconNotify->activeSelf());
    EXPECT_EQ(visit.Events("Return_zoo"), 1);
}

// Back pressed while a banana flies: the race loads, the coin is spent once
// and the investment kept, and an interstitial is asked for.
TEST(ZooScene, BackDuringABananaThrow) {
    ZooVisit visit(ZooOptions(7, 1000, {}, R"({"rating_popup": false, "ads_interval": 0})"));
    ASSERT_TRUE(visit.Enter());
    ASSERT_TRUE(visit.WalkInto(visit.Enclosure(ANIMAL_TYPE::HORSE)));
    ASSERT_TRUE(visit.game.RunUntilPressable("BtnBack", 5.0));
    ASSERT_TRUE(visit.Feed());
    ASSERT_NE(visit.game.Find("Banana"), nullptr);
    ASSERT_TRUE(visit.game.Press("BtnBack"));
    EXPECT_EQ(visit.game.FindButton("BtnFeed"), nullptr);
    ASSERT_TRUE(visit.game.RunUntil(
        [] {
            auto* card = QuillmoorSDK::AdCard::Current();
            return card && card->kind() == QuillmoorSDK::AdCard::Kind::Interstitial;
        },
        3.0))
        << "no interstitial on the way back";
    ASSERT_TRUE(visit.game.RunUntil([] { return RaceManager::Instance() && !ZooManager::Instance(); }, 5.0));
    EXPECT_EQ(UserData::Coin(), 900);
    EXPECT_EQ(PlayerPrefs::GetInt("Invested_HORSE", 0), 100);
    EXPECT_TRUE(visit.game.ReachStartScreen(20.0));
    EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
}

// The first visit: the hint, the back button only after 3 s, the gift box
// after 2 s, which opens the reward popup once as the keeper walks into it.
TEST(ZooScene, FirstVisitHintBackButtonAndGiftBox) {
    ZooVisit visit(ZooOptions(7, 1000));
    ASSERT_TRUE(visit.Enter());
    EXPECT_NE(visit.game.Find("ZooCanvas/Tutorial"), nullptr);
    EXPECT_FALSE(visit.zoo()->_giftBox->activeSelf());
    visit.game.Run(1.5);
    EXPECT_FALSE(visit.game.Press("BtnBack")) << "the back button is in before 3 s";
    visit.game.Run(1.0);
    EXPECT_TRUE(visit.zoo()->_giftBox->activeSelf());
    const float boxZ = visit.zoo()->_giftBox->transform()->position().z;
    auto keeperZ = [&] { return visit.keeper()->transform()->position().z; };
    ASSERT_TRUE(visit.game.WalkKeeper({0.0f, 1.0f}, [&] { return !visit.game.OpenPopupNames().empty(); }));
    EXPECT_EQ(visit.game.OpenPopupNames().back(), "RewardView");
    EXPECT_FALSE(visit.zoo()->_giftBox->activeSelf());
    ASSERT_TRUE(visit.game.RunUntilPopupsSettle());
    ASSERT_TRUE(visit.game.Press("RewardView/BtnClose"));
    ASSERT_TRUE(visit.game.RunUntil([&] { return visit.game.OpenPopupNames().empty(); }, 2.0));
    // Back over the box's place and on: nothing opens again.
    ASSERT_TRUE(visit.game.WalkKeeper({0.0f, -1.0f}, [&] { return keeperZ() < boxZ - 1.0f; }));
    ASSERT_TRUE(visit.game.WalkKeeper({0.0f, 1.0f}, [&] { return keeperZ() > boxZ + 0.5f; }));
    EXPECT_TRUE(visit.game.OpenPopupNames().empty());
    ASSERT_TRUE(visit.Back());
    ASSERT_TRUE(visit.Enter());
    EXPECT_EQ(visit.game.Find("ZooCanvas/Tutorial"), nullptr) << "the hint is for the first visit";
}

// With "show_mrec" on, the small panel beside the MREC: at (-160, 70), scale
// 0.6, the short next-level text; no settings button.
TEST(ZooScene, TheMrecLayout) {
    ZooVisit visit(ZooOptions(7, 1000, {}, R"({"rating_popup": false, "show_mrec": true})"));
    ASSERT_TRUE(visit.Enter());
    EXPECT_EQ(visit.game.FindButton("ZooCanvas/BtnSetting"), nullptr);
    ASSERT_TRUE(visit.WalkInto(visit.Enclosure(ANIMAL_TYPE::HORSE)));
    visit.game.Run(0.4);
    ZooInfoPanel* panel = visit.zoo()->InfoPanel();
    EXPECT_EQ(panel->gameObject()->name(), "InfoPanelMrec");
    EXPECT_EQ(static_cast<Engine::RectTransform*>(panel->transform())->anchoredPosition(),
              glm::vec2(-160.0f, 70.0f));
    EXPECT_NEAR(panel->transform()->localScale().x, ZooInfoPanel::MREC_SCALE, 1e-3f);
    EXPECT_EQ(visit.Shown("InfoPanelMrec/TextInfoNext"), "10% speed");
    EXPECT_EQ(visit.game.Find("InfoPanel/TextName"), nullptr);
}

// The keeper: the first drag turns it without moving it in that step, a held
// stick keeps it walking at 0.75 units a second, and a release stops it at
// once facing the same way.
TEST(ZooScene, TheKeeperWalksWithTheStick) {
    ZooVisit visit(ZooOptions(7, 1000));
    ASSERT_TRUE(visit.Enter());
    ZooPlayer* keeper = visit.keeper();
    auto* body = keeper->GetComponent<Engine::Rigidbody>();
    auto flat = [](glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); };
    const glm::vec2 from{540.0f, 500.0f};
    Engine::Input::InjectPointerDown(from);
    visit.game.Frame();
    Engine::Input::InjectPointerMove(from + glm::vec2(0.0f, 100.0f));
    visit.game.Frame();
    EXPECT_LT(flat(body->velocity()), 1e-3f) << "the first drag moved the keeper";
    visit.game.Run(1.0);
    EXPECT_NEAR(flat(body->velocity()), ZooPlayer::SPEED, 0.02f);
    const glm::vec3 facing = keeper->_model->eulerAngles();
    Engine::Input::InjectPointerUp(from + glm::vec2(0.0f, 100.0f));
    visit.game.Frame();
    visit.game.Frame();
    EXPECT_LT(flat(body->velocity()), 1e-3f);
    EXPECT_NEAR(keeper->_model->eulerAngles().y, facing.y, 0.5f);
}

// On a keyboard: the arrows or WASD walk, F feeds, Esc closes the popup on
// top and, with none open, goes back like B.
TEST(ZooScene, TheKeysWalkFeedAndGoBack) {
    ZooVisit visit(ZooOptions(7, 1000));
    ASSERT_TRUE(visit.Enter());
    ZooItemInfo* horse = visit.Enclosure(ANIMAL_TYPE::HORSE);
    const float penZ = horse->transform()->position().z;
    auto at = [&] { return visit.keeper()->transform()->position(); };
    Engine::Input::InjectKeyDown(Engine::KeyCode::W);
    ASSERT_TRUE(visit.game.RunUntil([&] { return std::abs(at().z - penZ) < 0.08f; }, 10.0));
    Engine::Input::InjectKeyUp(Engine::KeyCode::W);
    Engine::Input::InjectKeyDown(Engine::KeyCode::Right);
    ASSERT_TRUE(visit.game.RunUntil([&] { return visit.zoo()->CurrentItem() == horse; }, 10.0));
    Engine::Input::InjectKeyUp(Engine::KeyCode::Right);
    visit.game.Frame();
    Engine::Input::InjectKeyDown(Engine::KeyCode::F);
    visit.game.Frame();
    Engine::Input::InjectKeyUp(Engine::KeyCode::F);
    visit.game.Run(0.2);
    EXPECT_EQ(UserData::Coin(), 900);

    ASSERT_TRUE(visit.game.RunUntilPressable("BtnSetting", 5.0));
    ASSERT_TRUE(visit.game.Press("BtnSetting"));
    visit.game.Run(0.6);
    ASSERT_FALSE(visit.game.OpenPopupNames().empty());
    Engine::Input::InjectKeyDown(Engine::KeyCode::Escape);
    visit.game.Frame();
    Engine::Input::InjectKeyUp(Engine::KeyCode::Escape);
    visit.game.Run(0.6);
    EXPECT_TRUE(visit.game.OpenPopupNames().empty());
    EXPECT_NE(ZooManager::Instance(), nullptr) << "Esc over a popup left the zoo";
    ASSERT_TRUE(visit.game.RunUntilPressable("BtnBack", 5.0));
    Engine::Input::InjectKeyDown(Engine::KeyCode::Escape);
    visit.game.Frame();
    Engine::Input::InjectKeyUp(Engine::KeyCode::Escape);
    EXPECT_TRUE(visit.game.RunUntil([] { return RaceManager::Instance() && !ZooManager::Instance(); }, 5.0));
}

// The close-up: the win camera frames the enclosure, the stick goes; leaving
// it brings the follow camera and the stick back.
TEST(ZooScene, TheCloseUpAndBack) {
    ZooVisit visit(ZooOptions(7, 1000));
    ASSERT_TRUE(visit.Enter());
    ASSERT_TRUE(visit.WalkInto(visit.Enclosure(ANIMAL_TYPE::HORSE)));
    ASSERT_TRUE(visit.game.Press("BtnDetail"));
    EXPECT_TRUE(visit.zoo()->IsCloseUp());
    EXPECT_FALSE(visit.zoo()->_joyStick->activeSelf());
    ASSERT_TRUE(visit.game.RunUntilPressable("BtnBackDetail", 1.0));
    ASSERT_TRUE(visit.game.Press("BtnBackDetail"));
    EXPECT_FALSE(visit.zoo()->IsCloseUp());
    EXPECT_TRUE(visit.zoo()->_joyStick->activeSelf());
    EXPECT_NE(visit.game.FindButton("BtnDetail"), nullptr);
}

// With "show_mrec" on, the zoo shows the MREC in place of the coin counter
// once its splash has gone, and leaving puts the counter back; with it off
// the zoo keeps its counter and shows no MREC.
TEST(ZooScene, TheMrecComesWithTheZooAndGoesWithIt) {
    for (const bool mrec : {true, false}) {
        SCOPED_TRACE(mrec ? "show_mrec on" : "show_mrec off");
        ZooVisit visit(ZooOptions(
            7, 1000, {},
            std::string(R"({"rating_popup": false, "show_mrec": )") + (mrec ? "true" : "false") + "}"));
        auto* mediation = QuillmoorSDK::MediationManager::Instance();
        ASSERT_NE(mediation, nullptr);
        auto mrecShown = [&] { return visit.game.adNetwork().IsMRecVisible(mediation->MREC_ID()); };
        auto coinsShown = [] { return UIManager::Instance()->_coinPanel->activeSelf(); };
        ASSERT_TRUE(visit.game.ReachStartScreen());
        EXPECT_FALSE(mrecShown()) << "an MREC over the start screen";
        ASSERT_TRUE(visit.Enter());
        ASSERT_TRUE(visit.game.RunUntil([] { return !UIManager::Instance()->IsSplasing(); }, 5.0));
        visit.game.Run(0.5);
        EXPECT_EQ(mrecShown(), mrec);
        EXPECT_EQ(coinsShown(), !mrec);
        ASSERT_TRUE(visit.Back());
        ASSERT_TRUE(visit.game.ReachStartScreen(20.0));
        EXPECT_FALSE(mrecShown()) << "the zoo's MREC stayed over the race";
        EXPECT_TRUE(coinsShown());
        EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
    }
}

// Offline with the connection required (as an earlier run's fetch stored
// it), the zoo's own screen host opens the connection notice over the zoo; a
// retry while still offline brings it back, and once the device is online
// again a retry closes it for good.
TEST(ZooScene, TheConnectionNoticeOpensOverTheZoo) {
    ZooVisit visit(ZooOptions(
        7, 1000, [] { PlayerPrefs::SetInt("require_connection", 1); },
        R"({"rating_popup": false, "require_connection": true})"));
    ASSERT_TRUE(visit.Enter());
    UIManager* host = UIManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->IsBlockConnection);
    visit.game.platform().reachability = Engine::NetworkReachability::NotReachable;
    auto noticeUp = [&] {
        const auto names = visit.game.OpenPopupNames();
        return !names.empty() && names.back() == "ConnectionView";
    };
    ASSERT_TRUE(visit.game.RunUntil(noticeUp, 3.0)) << "no connection notice in the zoo";
    EXPECT_EQ(UIManager::Instance(), host) << "the notice came from another screen host";
    EXPECT_TRUE(host->IsBlockConnection);
    ASSERT_NE(host->ConnectionView(), nullptr);
    EXPECT_NE(ZooManager::Instance(), nullptr);

    ASSERT_TRUE(visit.game.RunUntilPopupsSettle());
    ASSERT_TRUE(visit.game.Press("ConnectionView/BtnRetry"));
    visit.game.Run(1.0);
    EXPECT_TRUE(noticeUp()) << "still offline, yet the notice stayed away";

    visit.game.platform().reachability = Engine::NetworkReachability::ViaLocalArea;
    ASSERT_TRUE(visit.game.RunUntilPopupsSettle());
    ASSERT_TRUE(visit.game.Press("ConnectionView/BtnRetry"));
    visit.game.Run(2.0);
    EXPECT_TRUE(visit.game.OpenPopupNames().empty());
    EXPECT_FALSE(host->IsBlockConnection);
    ASSERT_TRUE(visit.Back());
    EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
}

// With a real "ads_interval", leaving the zoo before that much game time has
// passed since the last interstitial shows none; leaving after it does, and
// the interstitial closed starts the interval again.
TEST(ZooScene, LeavingShowsAnInterstitialOnlyOnceTheIntervalHasPassed) {
    constexpr float kInterval = 60.0f;
    ZooVisit visit(ZooOptions(7, 1000, {}, R"({"rating_popup": false, "ads_interval": 60})"));
    auto interstitialUp = [] {
        auto* card = QuillmoorSDK::AdCard::Current();
        return card && card->kind() == QuillmoorSDK::AdCard::Kind::Interstitial;
    };
    auto sinceLast = [] {
        return QuillmoorSDK::MediationManager::Instance()->InterstitialAds()->TimeInter();
    };
    auto leave = [&] {
        EXPECT_TRUE(visit.game.RunUntilPressable("BtnBack", 5.0));
        const float since = sinceLast();
        EXPECT_TRUE(visit.game.Press("BtnBack"));
        return since;
    };
    ASSERT_TRUE(visit.Enter());
    const float early = leave();
    ASSERT_LT(early, kInterval);
    EXPECT_FALSE(visit.game.RunUntil(interstitialUp, 3.0))
        << "an interstitial " << early << " s after the last";
    ASSERT_TRUE(visit.game.RunUntil([] { return RaceManager::Instance() && !ZooManager::Instance(); }, 5.0));

    ASSERT_TRUE(visit.Enter());
    visit.game.Run(std::max(0.0f, kInterval - sinceLast()) + 0.5);
    const float late = leave();
    ASSERT_GE(late, kInterval);
    EXPECT_TRUE(visit.game.RunUntil(interstitialUp, 3.0))
        << "no interstitial " << late << " s after the last";
    ASSERT_TRUE(visit.game.ReachStartScreen(30.0));  // closes the card
    EXPECT_LT(sinceLast(), kInterval) << "closing the interstitial did not start the interval again";

    ASSERT_TRUE(visit.Enter());
    const float again = leave();
    ASSERT_LT(again, kInterval);
    EXPECT_FALSE(visit.game.RunUntil(interstitialUp, 3.0))
        << "a second interstitial " << again << " s after one";
    EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
}
