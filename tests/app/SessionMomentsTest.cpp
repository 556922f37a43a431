// The key moments the contact sheet takes pictures of, seen through the
// shipped game's scenes while the autopilot plays a first session.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SessionMoments.h"
#include "engine/core/GameObject.h"
#include "game/shell/Autopilot.h"
#include "support/ShippedGame.h"

// Runs the shipped game with an Autopilot object in it and, after each frame, asks one
// SessionMoments for a label, keeping the non-empty ones in the order they arrive. The checks
// afterwards work on that list alone. Other labels may come in between, but none may come twice.
TEST(SessionMoments, AFirstSessionShowsItsScreensRaceAndSurfacesOnceEachInOrder) {
    ShippedGame game;
    Engine::GameObject* pilot = Engine::GameObject::Create("Autopilot");
    // Keeps the pilot alive when the game changes scenes; otherwise it would go with the first
    // one.
    Engine::DontDestroyOnLoad(pilot);
    pilot->AddComponent<Autopilot>();
    App::SessionMoments moments;
    std::vector<std::string> seen;
    double now = 0.0;
    // Through the first level's results.
    for (int frame = 0; frame < 60 * 120 && (seen.empty() || seen.back() != "endview"); ++frame) {
        game.Frame();
        now += ShippedGame::kFrame;
        if (std::string label = moments.Next(now); !label.empty()) seen.push_back(label);
    }
    std::string all;
    for (const std::string& label : seen) all += label + "; ";
    auto at = [&](const std::string& label) {
        return std::find(seen.begin(), seen.end(), label) - seen.begin();
    };
    const std::vector<std::string> order = {"splash",  "start screen", "race start",
                                            "on land", "finish",       "endview"};
    for (size_t i = 0; i < order.size(); ++i) {
        // at() gives seen.size() for a label that never came, so a smaller index means found. The
        // assert must precede the order check, which needs real positions.
        ASSERT_LT(at(order[i]), static_cast<long>(seen.size())) << order[i] << " was not seen: " << all;
        if (i > 0) {
            EXPECT_LT(at(order[i - 1]), at(order[i])) << all;
        }
    }
    std::vector<std::string> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "a moment came twice: " << all;
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
