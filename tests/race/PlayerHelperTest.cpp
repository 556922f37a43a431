// The player's assistant as the racer uses it: it takes the forms at set-up,
// points at the better form when the player makes no headway, and forgets
// the obstacle left behind by a move over a wall top.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/control/BtnSelectAnimal.h"
#include "game/control/PlayerHelper.h"
#include "game/control/PlayerInput.h"
#include "game/race/Obstacle.h"
#include "game/race/PlayerController.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// A race on the given track with the fish at index 0 and the horse at index 1, plus a control
// panel put together by hand. The forms are set last, once the input has its two buttons and its
// hand.
struct HelperRace {
    RaceKit kit;
    PlayerInput* input = nullptr;
    Engine::GameObject* hand = nullptr;

    explicit HelperRace(std::vector<SegmentTemplate> track)
        : kit(Track({ANIMAL_TYPE::FISH, ANIMAL_TYPE::HORSE}, std::move(track)), 1) {
        Engine::GameObject* controls = Engine::GameObject::Create("PlayerInput");
        input = controls->AddComponent<PlayerInput>();
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject* button =
                Engine::GameObject::Create("Form" + std::to_string(i), controls->transform());
            // Button i stands at x = 100 * i, so the hand's position alone tells which form it
            // points at: 0 for the fish, 100 for the horse.
            button->transform()->SetPosition({100.0f * i, 0.0f, 0.0f});
            input->_listBtnAnimal.emplace_back(button->AddComponent<BtnSelectAnimal>());
        }
        hand = Engine::GameObject::Create("Hand", controls->transform());
        // Hidden from the start, so that a visible hand later means the hint has switched it on.
        hand->SetActive(false);
        input->_tutorialHand = hand;
        kit.SetForms({ANIMAL_TYPE::FISH, ANIMAL_TYPE::HORSE});
    }
    PlayerHelper& helper() { return *kit.Player().GetComponent<PlayerHelper>(); }
};

}  // namespace

TEST(PlayerHelper, PointsAtTheBetterFormWhenThePlayerIsStuck) {
    HelperRace r({Segment(SPEED_TYPE::LAND, 30)});
    EXPECT_EQ(r.helper().TargetIndex(), 0);
    r.kit.Start();
    Engine::Log::Capture log;
    // The fish crawls onto the first segment: on level 1 the hint comes 0.5 s later.
    ASSERT_TRUE(r.kit.RunUntil([&] { return r.hand->activeSelf(); }, 4.0));
    EXPECT_EQ(r.helper().TargetIndex(), 1);
    EXPECT_EQ(r.hand->transform()->position(), glm::vec3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(log.Contains("player stuck"));
}

TEST(PlayerHelper, SetUpAndTeleportForgetTheObstacle) {
    HelperRace r({Segment(SPEED_TYPE::LAND, 30)});
    Engine::GameObject* rock = Engine::GameObject::Create("Rock");
    // The rock suits the horse alone, so touching it has to move the target from index 0 to index
    // 1.
    rock->AddComponent<Obstacle>()->_listSuitableAnimal = {ANIMAL_TYPE::HORSE};
    Engine::Collision touch;
    touch.gameObject = rock;
    // The collision is filled in by hand and passed straight in, so the test needs no physics step
    // and no running race.
    r.helper().OnCollisionEnter(touch);
    EXPECT_EQ(r.helper().LastObstacle(), rock) << "obstacles are judged before the start too";
    EXPECT_EQ(r.helper().TargetIndex(), 1);
    r.helper().OnTeleport();
    EXPECT_EQ(r.helper().LastObstacle(), nullptr);

    // The teleport has cleared the obstacle, so it is touched again; without this the null check
    // after SetForms would pass whatever SetForms does.
    r.helper().OnCollisionEnter(touch);
    r.kit.SetForms({ANIMAL_TYPE::FISH, ANIMAL_TYPE::HORSE});
    EXPECT_EQ(r.helper().LastObstacle(), nullptr);
    EXPECT_EQ(r.helper().TargetIndex(), 0);
    EXPECT_EQ(r.helper().CurrentSpeedModify(), SPEED_TYPE::LAND);
}
