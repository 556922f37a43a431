// Every button a player can press, on every screen the game reaches, does
// something they can see or hear, and nothing logs an error.
//
// Each screen of the table is reached from a fresh launch; then, for each
// pressable button there, a fresh launch reaches it again, the button is
// tapped and the game runs on for a moment. What the player sees then (open
// popups, scene, texts, shown UI, sounds, the player's values, opened links)
// is compared with a launch that reached the same screen and pressed nothing:
// the game is deterministic, so any difference is the press's doing.
//
// To add a screen, add a row to Screens(): how to reach it
// from a launch, and the buttons whose press is meant to change nothing, with
// the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "ShippedGame.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/ConsentCard.h"
#include "sdk/mediation/MediationManager.h"

namespace {

constexpr double kAfterPress = 1.0;  // seconds the game runs after a press before it is looked at

// A button whose press is meant to change nothing on this screen.
struct Unchanged {
    std::string path;    // as ShippedGame::Find takes it
    std::string reason;  // why, from the game's rules
};

struct Screen {
    std::string name;
    ShippedGame::Options options;
    std::function<::testing::AssertionResult(ShippedGame&)> reach;
    std::vector<Unchanged> unchanged;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

::testing::AssertionResult Reached(bool ok, const std::string& what) {
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "did not reach " << what;
}

ShippedGame::Options AtLevel(int level) {
    ShippedGame::Options options;
    options.startLevel = level;
    return options;
}

::testing::AssertionResult StartScreen(ShippedGame& game) {
    return Reached(game.ReachStartScreen(), "the start screen");
}

::testing::AssertionResult OpenedFromStart(ShippedGame& game, const std::string& button,
                                           const std::string& popupButton) {
    if (!game.ReachStartScreen()) return Reached(false, "the start screen");
    if (auto pressed = game.Press(button); !pressed) return pressed;
    return Reached(game.RunUntilPressable(popupButton, 2.0), popupButton);
}

::testing::AssertionResult Results(ShippedGame& game) {
    if (!game.ReachStartScreen() || !game.PlayToResults()) return Reached(false, "the results");
    return Reached(game.RunUntilPressable("EndView/BtnNoThanks", 10.0), "the results' no-thanks button");
}

// A tap on a full-screen ad's picture is the ad network's: it opens the
// advertiser's page outside the game, and the game does nothing on the click.
constexpr const char* kAdClick = "a full-screen ad's click is the ad network's; the game does nothing on it";

std::vector<Screen> Screens() {
    std::vector<Screen> screens;
    {
        Screen s{"ConsentCard", {}, nullptr, {}};
        s.reach = [](ShippedGame& game) {
            return Reached(game.RunUntil(
                               [&] {
                                   auto* card = QuillmoorSDK::ConsentCard::Current();
                                   return card && game.WhyNotPressable(card->consentButton()).empty();
                               },
                               5.0),
                           "the consent card");
        };
        screens.push_back(s);
    }
    screens.push_back({"StartLevel1", AtLevel(1), StartScreen, {}});
    screens.push_back({"StartLevel4", AtLevel(4), StartScreen, {}});
    {
        Screen s{"Race", AtLevel(4), nullptr, {}};
        s.reach = [](ShippedGame& game) {
            if (!game.ReachStartScreen()) return Reached(false, "the start screen");
            if (auto pressed = game.Press("BtnStart"); !pressed) return pressed;
            return Reached(game.RunUntilPressable("InGameCV/BtnAnimal1", 5.0), "the race's form buttons");
        };
        s.unchanged = {{"InGameCV/BtnAnimal0", "the form already worn: a second press changes nothing"}};
        screens.push_back(s);
    }
    screens.push_back({"Results", AtLevel(4), Results, {}});
    {
        Screen s{"RewardedAd", AtLevel(4), nullptr, {}};
        s.reach = [](ShippedGame& game) {
            if (auto reached = Results(game); !reached) return reached;
            if (auto pressed = game.Press("EndView/BtnBonus"); !pressed) return pressed;
            return Reached(game.RunUntil([] { return QuillmoorSDK::AdCard::Current() != nullptr; }, 3.0),
                           "the rewarded ad");
        };
        s.unchanged = {{"TestAdCard/Ad", kAdClick}};
        screens.push_back(s);
    }
    {
        Screen s{"AppOpenAd", {}, nullptr, {}};
        s.reach = [](ShippedGame& game) {
            if (!game.ReachStartScreen()) return Reached(false, "the start screen");
            game.Relaunch();
            return Reached(game.RunUntil([] { return QuillmoorSDK::AdCard::Current() != nullptr; }, 10.0),
                           "the app-open ad of a second launch");
        };
        s.unchanged = {{"TestAdCard/Ad", kAdClick}};
        screens.push_back(s);
    }
    screens.push_back(
        {"Settings",
         AtLevel(4),
         [](ShippedGame& game) { return OpenedFromStart(game, "BtnSetting", "SettingView/BtnClose"); },
         {}});
    screens.push_back({"PetList",
                       AtLevel(4),
                       [](ShippedGame& game) { return OpenedFromStart(game, "BtnPet", "PetView/BtnClose"); },
                       {}});
    screens.push_back(
        {"ModeChoice",
         AtLevel(4),
         [](ShippedGame& game) { return OpenedFromStart(game, "BtnChooseMode", "ChooseModeView/BtnClose"); },
         {}});
    {
        Screen s{"Rating", AtLevel(5), nullptr, {}};  // the first level that asks
        s.reach = [](ShippedGame& game) {
            return Reached(game.RunUntilPressable("RateView/BtnLater"), "the rating");
        };
        screens.push_back(s);
    }
    {
        Screen s{"NewPet", AtLevel(3), nullptr, {}};  // its results lead to the first pet's level
        s.reach = [](ShippedGame& game) {
            if (auto reached = Results(game); !reached) return reached;
            if (auto pressed = game.Press("EndView/BtnNoThanks"); !pressed) return pressed;
            return Reached(game.RunUntilPressable("NewPetView/BtnUseNow", 5.0), "the new pet");
        };
        screens.push_back(s);
    }
    {
        Screen s{"ConnectionLost", AtLevel(4), nullptr, {}};
        s.options.beforeBoot = [] {
            Engine::PlayerPrefs::SetInt("require_connection", 1);
            auto& device = static_cast<Engine::TestPlatform&>(Engine::Platform::Get());
            device.reachability = Engine::NetworkReachability::NotReachable;
        };
        s.reach = [](ShippedGame& game) {
            return Reached(game.RunUntilPressable("ConnectionView/BtnRetry"), "the connection notice");
        };
        screens.push_back(s);
    }
    {
        // The zoo from the race's zoo button, with coins to feed; the rating
        // request of this level is not the zoo's and stays away.
        ShippedGame::Options zoo = AtLevel(7);
        zoo.remoteValues = R"({"rating_popup": false})";
        zoo.beforeBoot = [] { Engine::PlayerPrefs::SetInt("Coin", 1000); };
        auto enter = [](ShippedGame& game) {
            if (auto entered = game.EnterZoo(); !entered) return entered;
            return Reached(game.RunUntilPressable("ZooCanvas/BtnBack", 5.0), "the zoo's back button");
        };
        auto atHorse = [enter](ShippedGame& game) {
            if (auto reached = enter(game); !reached) return reached;
            return Reached(
                game.WalkKeeperInto(Configs::ANIMAL_TYPE::HORSE) && game.RunUntilPressable("BtnFeed", 1.0),
                "the horse's enclosure");
        };
        screens.push_back({"Zoo", zoo, enter, {}});
        screens.push_back({"ZooEnclosure", zoo, atHorse, {}});
        Screen closeUp{"ZooCloseUp", zoo, nullptr, {}};
        closeUp.reach = [atHorse](ShippedGame& game) {
            if (auto reached = atHorse(game); !reached) return reached;
            if (auto pressed = game.Press("BtnDetail"); !pressed) return pressed;
            return Reached(game.RunUntilPressable("BtnBackDetail", 1.0), "the close-up");
        };
        screens.push_back(closeUp);
    }
    return screens;
}

// What the player sees and what the game keeps for them.
struct Look {
    std::map<std::string, std::string> facts;  // name -> value
    std::multiset<std::string> shown;          // active UI objects, by path
    std::multiset<std::string> texts;

    static Look Of(ShippedGame& game) {
        Look look;
        look.facts["scene"] = std::to_string(game.world().activeScene()->buildIndex());
        std::string popups;
        for (const std::string& name : game.OpenPopupNames()) popups += name + " ";
        look.facts["popups"] = popups;
        look.facts["sounds"] = std::to_string(game.Plays());
        look.facts["links"] = std::to_string(game.platform().openedUrls.size());
        look.facts["level"] = std::to_string(UserData::CurrentLevel());
        look.facts["coins"] = std::to_string(UserData::Coin());
        look.facts["pet"] = std::to_string(UserData::CurrentPet());
        look.facts["skin"] = std::to_string(UserData::CurrentSkin());
        look.facts["ad"] = QuillmoorSDK::AdCard::Current() ? "shown" : "none";
        look.facts["skip resume ad"] = QuillmoorSDK::MediationManager::IsSkipResumeAds ? "yes" : "no";
        look.facts["racing"] = RaceManager::Instance() && RaceManager::Instance()->IsRacing() ? "yes" : "no";
        for (Engine::RectTransform* rect : game.world().FindObjectsOfType<Engine::RectTransform>())
            look.shown.insert(ShippedGame::PathOf(rect->gameObject()));
        for (const std::string& text : game.VisibleTexts()) look.texts.insert(text);
        return look;
    }

    // What differs from `other`, in words; empty when nothing does.
    std::string Diff(const Look& other) const {
        std::ostringstream out;
        for (const auto& [name, value] : facts)
            if (other.facts.at(name) != value)
                out << name << ": " << other.facts.at(name) << " -> " << value << "; ";
        auto sets = [&](const char* what, const std::multiset<std::string>& mine,
                        const std::multiset<std::string>& theirs) {
            std::vector<std::string> added, gone;
            std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                                std::back_inserter(added));
            std::set_difference(theirs.begin(), theirs.end(), mine.begin(), mine.end(),
                                std::back_inserter(gone));
            if (!added.empty())
                out << what << " shown: " << added.front() << (added.size() > 1 ? " ..." : "") << "; ";
            if (!gone.empty())
                out << what << " gone: " << gone.front() << (gone.size() > 1 ? " ..." : "") << "; ";
        };
        sets("ui", shown, other.shown);
        sets("text", texts, other.texts);
        return out.str();
    }
};

struct Reachable {
    std::string path;
    int occurrence = 0;  // among pressable buttons of the same path (the pet rows)
};

// The pressable buttons of the screen, in a form another launch can find again.
std::vector<Reachable> PressableHere(ShippedGame& game) {
    std::vector<Reachable> out;
    std::map<std::string, int> seen;
    for (Engine::Button* button : game.PressableButtons()) {
        const std::string path = ShippedGame::PathOf(button->gameObject());
        out.push_back({path, seen[path]++});
    }
    return out;
}

Engine::Button* FindAgain(ShippedGame& game, const Reachable& wanted) {
    int n = 0;
    for (Engine::Button* button : game.PressableButtons())
        if (ShippedGame::PathOf(button->gameObject()) == wanted.path && n++ == wanted.occurrence)
            return button;
    return nullptr;
}

// Reaches the screen and lets its popups finish coming in (they take no
// press before).
::testing::AssertionResult Settle(const Screen& screen, ShippedGame& game) {
    if (auto reached = screen.reach(game); !reached) return reached;
    return Reached(game.RunUntilPopupsSettle(), screen.name + " with its popups settled");
}

class ButtonSweep : public ::testing::TestWithParam<Screen> {};

}  // namespace

TEST_P(ButtonSweep, EveryButtonDoesSomethingVisibleAndNothingLogsAnError) {
    const Screen& screen = GetParam();
    std::vector<Reachable> buttons;
    Look idle;
    {
        ShippedGame game(screen.options);
        ASSERT_TRUE(Settle(screen, game));
        ASSERT_TRUE(game.Errors().empty()) << "reaching the screen logged: " << game.Errors().front();
        buttons = PressableHere(game);
        game.Frame();
        game.Frame();  // as long as a tap takes
        game.Run(kAfterPress);
        idle = Look::Of(game);
    }
    ASSERT_FALSE(buttons.empty()) << "no pressable button on " << screen.name;
    {
        // The comparison holds only if a launch repeats exactly.
        ShippedGame again(screen.options);
        ASSERT_TRUE(Settle(screen, again));
        again.Frame();
        again.Frame();
        again.Run(kAfterPress);
        ASSERT_EQ(Look::Of(again).Diff(idle), "") << "two launches to " << screen.name << " differ";
    }

    for (const Reachable& wanted : buttons) {
        SCOPED_TRACE(screen.name + ": " + wanted.path + " #" + std::to_string(wanted.occurrence));
        ShippedGame game(screen.options);
        ASSERT_TRUE(Settle(screen, game));
        Engine::Button* button = FindAgain(game, wanted);
        ASSERT_NE(button, nullptr) << "not pressable on a second launch";
        // Looked up before the press: a press that loads another scene takes
        // the button with it.
        const auto meant =
            std::find_if(screen.unchanged.begin(), screen.unchanged.end(),
                         [&](const Unchanged& u) { return game.Find(u.path) == button->gameObject(); });
        const size_t errorsBefore = game.Errors().size();
        ASSERT_TRUE(game.Tap(button));
        game.Run(kAfterPress);
        const std::vector<std::string> errors = game.Errors();
        for (size_t i = errorsBefore; i < errors.size(); ++i)
            ADD_FAILURE() << "the press logged: " << errors[i];

        const std::string changed = Look::Of(game).Diff(idle);
        if (meant != screen.unchanged.end())
            EXPECT_EQ(changed, "") << "meant to change nothing (" << meant->reason << ")";
        else
            EXPECT_NE(changed, "") << "the press did nothing a player could see";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonSweep, ::testing::ValuesIn(Screens()),
                         [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });
