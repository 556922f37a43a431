#include "game/race/LevelTemplate.h"

#include <set>
#include <stdexcept>

namespace {

using Configs::SPEED_TYPE;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error((where.empty() ? std::string("level") : where) + ": " + what);
}

std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void LevelTemplate::Validate() const {
    if (forms.empty() || forms.size() > 3) Fail(where, "a level offers 1 to 3 forms, not " + std::to_string(forms.size()));
    std::set<Configs::ANIMAL_TYPE> seen;
    for (auto animal : forms)
        if (!seen.insert(animal).second) Fail(where, "form " + Configs::ToString(animal) + " is offered twice");
    if (width < 3.0f) Fail(where, "width " + Num(width) + " leaves no room for three lanes (at least 3)");
    if (start <= 0.0f || start > MAX_START)
        Fail(where, "start pad " + Num(start) + " must be above 0 and at most " + Num(MAX_START));
    if (finish < MIN_FINISH_LENGTH)
        Fail(where, "finish " + Num(finish) + " is shorter than " + Num(MIN_FINISH_LENGTH));
    if (segments.empty()) Fail(where, "the track has no segments");

    float previousHeight = 0.0f;
    SPEED_TYPE previous = SPEED_TYPE::LAND;
    for (size_t i = 0; i < segments.size(); ++i) {
        const SegmentTemplate& s = segments[i];
        const SegmentTemplate* next = i + 1 < segments.size() ? &segments[i + 1] : nullptr;
        if (s.surface == SPEED_TYPE::NONE) Fail(s.where, "NONE is not a surface");
        if (s.width != 0.0f && s.width < 3.0f) Fail(s.where, "width " + Num(s.width) + " leaves no room for three lanes");
        if (s.surface == SPEED_TYPE::CLIMB) {
            if (s.length != 0.0f) Fail(s.where, "a CLIMB wall has no length: the land behind it carries the track");
            if (s.height - previousHeight < MIN_WALL_HEIGHT)
                Fail(s.where, "a wall must rise at least " + Num(MIN_WALL_HEIGHT) + " (from " + Num(previousHeight) +
                                  " to " + Num(s.height) + ")");
            if (!next || next->surface != SPEED_TYPE::LAND || next->height != s.height ||
                next->length < MIN_LANDING_LENGTH)
                Fail(s.where, "a wall must be followed by a LAND section at its height (" + Num(s.height) +
                                  ") at least " + Num(MIN_LANDING_LENGTH) + " long");
            if (!s.obstacles.empty()) Fail(s.where, "obstacles stand on flat segments, not on a wall");
        } else {
            if (s.length <= 0.0f) Fail(s.where, "length " + Num(s.length) + " must be above 0");
            if (s.surface == SPEED_TYPE::SLOPE) {
                if (s.height == previousHeight) Fail(s.where, "a SLOPE must change the height");
                if (!s.obstacles.empty()) Fail(s.where, "obstacles stand on flat segments, not on a slope");
            } else if (previous != SPEED_TYPE::CLIMB && s.height > previousHeight + MAX_STEP_UP) {
                Fail(s.where, "the top rises from " + Num(previousHeight) + " to " + Num(s.height) +
                                  ": put a CLIMB wall or a SLOPE before it");
            }
            if (s.surface == SPEED_TYPE::WATER && previous == SPEED_TYPE::SLOPE)
                Fail(s.where, "WATER right after a SLOPE is never entered: put LAND between them");
        }
        for (const ObstacleTemplate& o : s.obstacles) {
            if (o.at < 0.5f || o.at > s.length - 0.5f)
                Fail(o.where, "obstacle at " + Num(o.at) + " must stand 0.5 inside its segment (length " +
                                  Num(s.length) + ")");
            if (o.height <= 0.0f) Fail(o.where, "obstacle height must be above 0");
            if (o.suitable.empty()) Fail(o.where, "an obstacle needs at least one animal that gets past it");
            if (o.debris < 1 || o.debris > 24) Fail(o.where, "debris " + std::to_string(o.debris) + " must be 1 to 24");
        }
        previous = s.surface;
        previousHeight = s.height;
    }
}

float LevelTemplate::FinishZ() const {
    float z = start;
    for (const SegmentTemplate& s : segments) z += s.length;
    return z;
}
