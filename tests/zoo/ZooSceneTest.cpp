// The zoo as the game builds it: entered from the race's zoo button, walked
// with the on-screen stick, fed through the feed button, left back to the race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShippedGame.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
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
#include "sdk/clients/EventLog.h"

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

    // From the race's start screen through the zoo button.
    ::testing::AssertionResult Enter() {
        if (!game.ReachStartScreen()) {
            std::string popups;
            for (auto& n : game.OpenPopupNames()) popups += n + " ";
            return ::testing::AssertionFailure() << "no start screen; open popups: " << popups;
        }
        if (auto pressed = game.Press("BtnZoo"); !pressed) return pressed;
        if (!game.RunUntil([] { return ZooManager::Instance() && ZooManager::Instance()->_player; }, 5.0))
            return ::testing::AssertionFailure() << "the zoo never loaded";
        game.Frame();
        return ::testing::AssertionSuccess();
    }

    ZooManager* zoo() const { return ZooManager::Instance(); }
    ZooPlayer* keeper() const { return zoo()->_player.Get(); }
    glm::vec3 at() const { return keeper()->transform()->position(); }
    ZooItemInfo* Enclosure(ANIMAL_TYPE animal) {
        for (ZooItemInfo* item : game.world().FindObjectsOfType<ZooItemInfo>(true))
            if (item->AnimalType == animal) return item;
        return nullptr;
    }

    // A finger on the lower screen dragged `direction` and held until `done`.
    bool Walk(glm::vec2 direction, const std::function<bool()>& done, double limit = 20.0) {
        const glm::vec2 from{540.0f, 500.0f};
        const glm::vec2 to = from + glm::normalize(direction) * 100.0f;
        Engine::Input::InjectPointerDown(from);
        game.Frame();
        Engine::Input::InjectPointerMove(to);
        const bool reached = game.RunUntil(done, limit);
        Engine::Input::InjectPointerUp(to);
        game.Frame();
        return reached;
    }
    // Along the middle path to the enclosure's row, then in through its gate.
    bool WalkInto(ZooItemInfo* item) {
        const glm::vec3 pen = item->transform()->position();
        if (const float dz = pen.z - at().z; std::abs(dz) > 0.08f &&
            !Walk({0.0f, dz > 0 ? 1.0f : -1.0f}, [&] { return std::abs(at().z - pen.z) < 0.08f; }))
            return false;
        return Walk({pen.x > 0 ? 1.0f : -1.0f, 0.0f}, [&] { return zoo()->CurrentItem() == item; });
    }
    bool WalkOut(ZooItemInfo* item) {
        const float side = item->transform()->position().x > 0 ? -1.0f : 1.0f;
        return Walk({side, 0.0f}, [&] { return std::abs(at().x) < 0.1f; }) && zoo()->CurrentItem() == nullptr;
    }
    ::testing::AssertionResult Feed(int times = 1) {
        for (int i = 0; i < times; ++i)
            if (auto pressed = game.Press("BtnFeed"); !pressed) return pressed;
        return ::testing::AssertionSuccess();
    }
    // The back button slides in 3 s after the zoo starts.
    ::testing::AssertionResult Back() {
        game.RunUntil([&] { return game.WhyNotPressable(game.FindButton("BtnBack")).empty(); }, 5.0);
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
        EXPECT_FLOAT_EQ(form->SpeedUpgraded(), racer->IsPlayer() ? 1.05f : 0.0f) << racer->gameObject()->name();
    }
    EXPECT_TRUE(visit.game.Errors().empty()) << visit.game.Errors().front();
}
