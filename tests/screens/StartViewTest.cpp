#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Image.h"
#include "game/race/SkinDataSO.h"
#include "game/screens/RandomRoller.h"
#include "game/screens/StartView.h"
#include "screens/ScreensFixture.h"

using Configs::ANIMAL_TYPE;

namespace {

class StartViewTest : public ScreensTest {
protected:
    StartView* Open(std::vector<ANIMAL_TYPE> animals) {
        host->ShowStartView(animals);
        return host->StartView();
    }
    SpritePtr Preview(ANIMAL_TYPE animal) { return race->SkinGroup()->GetSkins(animal)->GetPreview(); }
    // Items of a reel resting in its window, and what they show.
    static std::vector<Engine::Image*> Resting(RandomRoller* reel) {
        std::vector<Engine::Image*> out;
        for (auto& item : reel->_listDefaultItem)
            if (std::abs(item->anchoredPosition().y - reel->_listDefaultPos[0]) < 0.5f)
                out.push_back(item->gameObject()->GetComponent<Engine::Image>());
        return out;
    }
};

}  // namespace

TEST_F(StartViewTest, TheDecoyIsNeverTheReelsOwnAnimal) {
    struct Case {
        ANIMAL_TYPE animal;
        int min, max;
    };
    for (Case c : {Case{ANIMAL_TYPE::MONKEY, 1, 9}, Case{ANIMAL_TYPE::CHEETAH, 5, 9},
                   Case{ANIMAL_TYPE::EAGLE, 0, 4}, Case{ANIMAL_TYPE::CAMEL, 0, 8}}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(static_cast<int>(StartView::RandomAnimal(c.animal)));
        EXPECT_EQ(*seen.begin(), c.min) << Configs::ToString(c.animal);
        EXPECT_EQ(*seen.rbegin(), c.max) << Configs::ToString(c.animal);
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1) << Configs::ToString(c.animal);
    }
}

// Left alone, every shown reel ends with exactly one item at rest showing the
// offered animal; the third reel stays hidden for two animals, and the popup
// hands over to the start screen 1.5 s in, fading out without a button sound.
TEST_F(StartViewTest, TheRollStopsOnTheOfferedAnimalsAndHandsOverToTheStartScreen) {
    StartView* view = Open({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->_randomRoller.size(), 3u);
    EXPECT_FALSE(view->_randomRoller[2]->gameObject()->activeSelf());
    EXPECT_GT(Plays("SPIN"), 0);
    const int buttonSounds = Plays("BUTTON");

    Run(1.45);
    EXPECT_FALSE(view->IsFinish());
    EXPECT_FALSE(controls->_startGroup->activeSelf());
    Run(0.1);
    EXPECT_TRUE(view->IsFinish());
    EXPECT_TRUE(controls->_startGroup->activeSelf());
    EXPECT_FALSE(view->IsAllowClick);  // fading out
    Run(0.35);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(Plays("BUTTON"), buttonSounds);

    const ANIMAL_TYPE offered[] = {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH};
    for (int r = 0; r < 2; ++r) {
        RandomRoller* reel = view->_randomRoller[r].Get();
        EXPECT_LE(reel->NumbOfRoll(), 0);  // items arriving after the last pass count on below 0
        const auto resting = Resting(reel);
        ASSERT_EQ(resting.size(), 1u) << "reel " << r;
        EXPECT_EQ(resting[0]->sprite, Preview(offered[r]));
        EXPECT_NE(reel->RandomSprite(), Preview(offered[r]));
    }
}

// A tap, even during the fade-in, shows every target at once and closes the
// popup half a second later; a second tap changes nothing.
TEST_F(StartViewTest, ATapEndsEveryReelAtOnceAndClosesHalfASecondLater) {
    StartView* view = Open({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH, ANIMAL_TYPE::MONKEY});
    Run(0.1);
    Engine::Input::InjectPointerDown({540, 300});
    Frame();
    Engine::Input::InjectPointerUp({540, 300});
    EXPECT_TRUE(view->IsFinish());
    const ANIMAL_TYPE offered[] = {ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH, ANIMAL_TYPE::MONKEY};
    for (int r = 0; r < 3; ++r) {
        const auto resting = Resting(view->_randomRoller[r].Get());
        ASSERT_EQ(resting.size(), 1u);
        EXPECT_EQ(resting[0]->sprite, Preview(offered[r]));
    }
    Run(0.3);
    Engine::Input::InjectPointerDown({540, 300});  // ignored: the roll is over
    Frame();
    Engine::Input::InjectPointerUp({540, 300});
    EXPECT_FALSE(controls->_startGroup->activeSelf());
    Run(0.2);  // 0.5 s after the first tap
    EXPECT_TRUE(controls->_startGroup->activeSelf());
    Run(0.35);
    EXPECT_FALSE(view->gameObject()->activeSelf());

    // The same popup rolls the next level from the start.
    controls->_startGroup->SetActive(false);
    EXPECT_EQ(Open({ANIMAL_TYPE::ELEPHANT}), view);
    EXPECT_FALSE(view->IsFinish());
    EXPECT_FALSE(view->_randomRoller[1]->gameObject()->activeSelf());
    Run(0.9);
    EXPECT_TRUE(controls->_startGroup->activeSelf());
}
