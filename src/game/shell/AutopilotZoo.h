#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "game/foundation/Configs.h"

class Autopilot;
class ZooItemInfo;
class ZooManager;
struct RaceRecord;

// The skilled autopilot's visits to the zoo. It notes how long each form
// is raced; at the start screen of a level, with coins to spare (1000 or
// more), it takes the zoo button, walks the keeper with the on-screen stick
// into the enclosures of the forms it raced most (then those of the coming
// race), feeds each while a reserve
// of 400 coins stays, and goes back to the race. A novice never visits.
class AutopilotZoo {
public:
    static constexpr int VISIT_FROM_COINS = 1000;
    static constexpr int RESERVE = 400;                // two boosts
    static constexpr double MAX_VISIT_SECONDS = 90.0;  // real time; then it goes back

    explicit AutopilotZoo(Autopilot& pilot) : _pilot(pilot) {}

    // One frame; true while the zoo visit has the controls (the race waits).
    bool Update();
    // Moves the zoo counts since the last call into the level's record.
    void TakeCounts(RaceRecord& record);

private:
    bool InRaceScene();
    bool InZoo(ZooManager& zoo);
    bool WantsVisit() const;
    std::vector<Configs::ANIMAL_TYPE> Favourites() const;
    ZooItemInfo* NextEnclosure(ZooManager& zoo) const;
    bool Walk(ZooManager& zoo, glm::vec3 goal);
    bool ReleaseStick();
    void ObserveRace();

    Autopilot& _pilot;
    std::array<double, Configs::ANIMAL_TYPE_COUNT> _raced{};  // seconds raced per form
    std::vector<Configs::ANIMAL_TYPE> _coming;                // the forms of the race at the start screen
    int _askedForLevel = 0;  // the level whose start screen sent it to the zoo
    bool _inZoo = false;
    bool _leaving = false;
    double _enteredAt = 0.0;
    bool _stickDown = false;
    glm::vec2 _stickAt{0.0f};
    glm::vec2 _stickTo{0.0f};
    int _visits = 0;
    int _feeds = 0;
    int _levels = 0;
    int _levelsAtEntry = 0;
};
