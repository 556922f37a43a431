/*
 * Turns a level and the offered forms into switch points, each a world Z and the slot to hold from
 * there on, plus a list of climbing walls. The constructor ranks forms per surface with BestSlot,
 * adds detours at obstacles through PassSlot, then sorts, because SlotAt searches by z. Steer asks
 * SlotAt about the racer's predicted position and overrides the answer around a wall top. Slots
 * are indices into the constructor's form list, so callers must keep that order.
 */
#include "game/race/FormSchedule.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "game/race/IAnimal.h"

using Configs::SPEED_TYPE;

// A fall direction counts as gliding only when it points forward, and a flier is never marked as a
// glider.
ScheduleForm ScheduleForm::Of(Configs::ANIMAL_TYPE type, IAnimal& model) {
    ScheduleForm form{type, model.ModelStats()};
    form.flies = model.IsIgnoreCollisionBehavior();
    form.glides = !form.flies && model.GetFallVelocityVector().z > 0.0f;
    form.breaks = form.stats && form.stats->TriggerObstacle();
    return form;
}

float Headway(const ScheduleForm& form, SPEED_TYPE surface) {
    if (!form.stats) return 0.0f;
    const float speed = form.stats->GetGroundSpeed(surface);
    if (speed > 0.0f) return speed;
    if (form.glides && surface != SPEED_TYPE::WOOD) return form.stats->Mass();
    return 0.0f;
}

int BestSlot(const std::vector<ScheduleForm>& forms, SPEED_TYPE surface) {
    int best = -1;
    float bestHeadway = 0.0f;
    for (size_t i = 0; i < forms.size(); ++i) {
        const float h = Headway(forms[i], surface);
        // Strictly greater: equal headway keeps the lower slot, and a form that cannot move never
        // wins.
        if (h > bestHeadway) {
            bestHeadway = h;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int PassSlot(const std::vector<ScheduleForm>& forms, const ObstacleTemplate& obstacle) {
    // The obstacle's own order decides first, slot order second; a listed animal that neither
    // breaks nor flies is passed over.
    for (Configs::ANIMAL_TYPE type : obstacle.suitable)
        for (size_t i = 0; i < forms.size(); ++i)
            if (forms[i].type == type && (forms[i].breaks || forms[i].flies)) return static_cast<int>(i);
    return -1;
}

FormSchedule::FormSchedule(const LevelTemplate& level, const std::vector<ScheduleForm>& forms) {
    if (forms.empty()) return;
    struct Stretch {
        float z0, z1;
        SPEED_TYPE surface;
        int slot;
    };
    std::vector<Stretch> stretches;
    float z = level.start;
    for (const SegmentTemplate& s : level.segments) {
        // A surface no form can move on falls back to slot 0, which keeps the index into forms
        // valid below.
        stretches.push_back({z, z + s.length, s.surface, std::max(0, BestSlot(forms, s.surface))});
        z += s.length;
    }
    stretches.push_back(
        {z, z + level.finish, SPEED_TYPE::LAND, std::max(0, BestSlot(forms, SPEED_TYPE::LAND))});

    // Starting at minus infinity gives a slot to any z before the first boundary.
    _points.push_back({-std::numeric_limits<float>::infinity(), stretches.front().slot});
    for (size_t i = 1; i < stretches.size(); ++i) {
        const Stretch& before = stretches[i - 1];
        const Stretch& next = stretches[i];
        if (next.surface == SPEED_TYPE::CLIMB) {
            // The stretch after the wall is its raised land.
            const int after = i + 1 < stretches.size() ? stretches[i + 1].slot : next.slot;
            const glm::vec3 mark{0.0f, level.segments[i].height,
                                 next.z0 + LevelTemplate::TELEPORT_MARK_INSET};
            _walls.push_back({mark, after});
        }
        // With a boundary at z 50, a form that can move on the old surface switches at 49, any
        // other at 51.
        const bool usesGroundBefore = Headway(forms[static_cast<size_t>(next.slot)], before.surface) > 0.0f;
        _points.push_back({usesGroundBefore ? next.z0 - SWITCH_LEAD : next.z0 + SWITCH_LAG, next.slot});
    }
    z = level.start;
    for (const SegmentTemplate& s : level.segments) {
        const int own = std::max(0, BestSlot(forms, s.surface));
        for (const ObstacleTemplate& o : s.obstacles) {
            const int pass = PassSlot(forms, o);
            if (pass < 0 || pass == own) continue;
            // For an obstacle 10 into a segment that starts at 40, the passing form holds from 48
            // to 51.5.
            _points.push_back({z + o.at - OBSTACLE_LEAD, pass});
            _points.push_back({z + o.at + OBSTACLE_CLEAR, own});
        }
        z += s.length;
    }
    // Stable, so at equal z the obstacle points, added later, stay behind the boundary points and
    // win in SlotAt.
    std::stable_sort(_points.begin(), _points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int FormSchedule::SlotAt(float z) const {
    if (_points.empty()) return 0;
    // The points rise by z: the slot is the one of the last point at or
    // before z, the first point's where none is (z not a number).
    const auto after = std::partition_point(_points.begin(), _points.end(),
                                            [z](const std::pair<float, int>& p) { return z >= p.first; });
    return after == _points.begin() ? _points.front().second : std::prev(after)->second;
}

int FormSchedule::Steer(glm::vec3 position, glm::vec3 ahead, bool climbing) {
    // Nobody passes a wall's face on the way up: a prediction stops at it.
    for (const Wall& w : _walls) {
        const float face = w.mark.z - LevelTemplate::TELEPORT_MARK_INSET;
        // The max keeps the shortened prediction from landing behind the racer.
        if (position.z < face && ahead.z > face)
            ahead.z = std::max(position.z, face - LevelTemplate::WALL_THICKNESS);
    }
    int slot = SlotAt(ahead.z);
    if (_heldSlot >= 0 && ahead.z < _holdUntil) slot = _heldSlot;
    if (climbing)
        for (const Wall& w : _walls) {
            // A climber rises, held at the face, and not past the top it is heading for.
            const float y = std::clamp(ahead.y, position.y, std::max(position.y, w.mark.y));
            // Sharing x leaves only height and depth in the distance: with a z gap of 0.5, the
            // switch comes about 0.74 below the mark.
            if (glm::distance(glm::vec3(position.x, y, position.z),
                              glm::vec3(position.x, w.mark.y, w.mark.z)) <= WALL_TOP_REACH) {
                HoldOver(w);
                slot = w.after;
            }
        }
    return slot;
}

const FormSchedule::Wall* FormSchedule::ClimbingWall(glm::vec3 position) const {
    for (const Wall& w : _walls) {
        const float face = w.mark.z - LevelTemplate::TELEPORT_MARK_INSET;
        // A climber hangs at the face, a capsule radius in front of it.
        if (position.z >= face - CLIMBER_REACH && position.z <= w.mark.z && position.y <= w.mark.y) return &w;
    }
    return nullptr;
}

void FormSchedule::HoldOver(const Wall& wall) {
    // There is a single hold, so a later wall replaces the earlier one.
    _heldSlot = wall.after;
    _holdUntil = wall.mark.z + SWITCH_LAG;
}
