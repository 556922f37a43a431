#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/foundation/Configs.h"
#include "game/race/LevelTemplate.h"
#include "game/race/ModelDataSO.h"

class IAnimal;

// What a form schedule needs to know of one offered form.
struct ScheduleForm {
    Configs::ANIMAL_TYPE type = Configs::ANIMAL_TYPE::MONKEY;
    ModelDataPtr stats;
    bool flies = false;   // steers itself over everything
    bool glides = false;  // keeps moving forward on ground it cannot use
    bool breaks = false;  // breaks obstacles

    // The form as a racer carries it.
    static ScheduleForm Of(Configs::ANIMAL_TYPE type, IAnimal& model);
};

// What a form makes of a surface: its ground speed, or its forward glide where
// it has none (not on wood, where every form without wood speed stops dead).
float Headway(const ScheduleForm& form, Configs::SPEED_TYPE surface);
// The slot of the form with the most headway there; -1 when none moves.
int BestSlot(const std::vector<ScheduleForm>& forms, Configs::SPEED_TYPE surface);
// The first listed animal among the forms that gets past the obstacle; -1 for none.
int PassSlot(const std::vector<ScheduleForm>& forms, const ObstacleTemplate& obstacle);

// The ideal form schedule of a level: for every stretch of the track the
// offered form that is fastest there, switched a little before a boundary
// when the new form can use the ground before it (a little after when it
// cannot), the breaker or flier at an obstacle, and the form for the raised
// land near a wall's top while climbing, so the switch carries the racer over
// the edge. The level checker races it to find a map's ideal time; the
// skilled autopilot follows it.
class FormSchedule {
public:
    // World units: the lead before a boundary and the lag after it; before an
    // obstacle's face and past it; and how close to a wall's teleport mark the
    // switch carries the racer over the top.
    static constexpr float SWITCH_LEAD = 1.0f;
    static constexpr float SWITCH_LAG = 1.0f;
    static constexpr float OBSTACLE_LEAD = 2.0f;
    static constexpr float OBSTACLE_CLEAR = 1.5f;
    static constexpr float WALL_TOP_REACH = 0.9f;
    // How far in front of a wall's face a climber on it can be.
    static constexpr float CLIMBER_REACH = 1.0f;

    struct Wall {
        glm::vec3 mark;  // the wall's teleport mark, at the edge of the raised land behind it
        int after;       // the slot for that land
    };

    FormSchedule(const LevelTemplate& level, const std::vector<ScheduleForm>& forms);

    // The slot to be in from world Z `z` on.
    int SlotAt(float z) const;
    // The slot for a racer at `position` whose switch lands where it will be
    // then, `ahead` (its position again when it switches at once; a racer that
    // presses with a reaction delay decides that much early). Carried over a
    // wall top, it keeps the form for the land behind until the schedule
    // wants it there too (a switch back would cancel the move); that hold is
    // the schedule's only state.
    int Steer(glm::vec3 position, glm::vec3 ahead, bool climbing);
    // The wall a climber at `position` is on, or none.
    const Wall* ClimbingWall(glm::vec3 position) const;
    // Keeps the form for the land behind the wall until the schedule wants it
    // there too, as Steer does once it has carried a climber over the top.
    void HoldOver(const Wall& wall);

private:
    std::vector<std::pair<float, int>> _points;
    std::vector<Wall> _walls;
    int _heldSlot = -1;
    float _holdUntil = 0.0f;
};
