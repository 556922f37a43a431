/*
 * Turns a level's JSON into a LevelTemplate and refuses one that breaks the track rules. Parse
 * hands the document root to Read, which fills the level fields and then reads the segments front
 * to back, since a flat segment without a height takes the one before it. Each element records its
 * source position, so Validate, run last on the filled template, can report a broken rule where it
 * stands.
 */
#include "game/race/LevelTemplate.h"

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"
#include "game/race/ContentReaders.h"

namespace {

using Configs::SPEED_TYPE;

// A broken rule is a content error at the element's position ("file:line:col"
// from the reader); a template built in code has none and names the level.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    const size_t colon = where.rfind(':');
    const size_t lineColon = colon == std::string::npos || colon == 0 ? std::string::npos : where.rfind(':', colon - 1);
    if (lineColon != std::string::npos && lineColon > 0) {
        const int line = std::atoi(where.c_str() + lineColon + 1);
        const int column = std::atoi(where.c_str() + colon + 1);
        if (line > 0 && column > 0) throw Engine::ContentError(where.substr(0, lineColon), line, column, what);
    }
    throw Engine::ContentError(where.empty() ? "level" : where, 0, 0, what);
}

std::string Num(float v) {
    std::string s = std::to_string(v);
    // to_string writes six decimals, so the trim stops at the point at the latest and whole zeros
    // survive: 1.25 prints as "1.25", 10 as "10".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// Throws at the first broken rule. The segment loop carries the surface and top height of the
// segment before, because most rules depend on what a racer comes from.
void LevelTemplate::Validate() const {
    if (forms.empty() || forms.size() > 3) Fail(where, "a level offers 1 to 3 forms, not " + std::to_string(forms.size()));
    std::set<Configs::ANIMAL_TYPE> seen;
    for (auto animal : forms)
        if (!seen.insert(animal).second) Fail(where, "form " + Configs::ToString(animal) + " is offered twice");
    if (width < 3.0f) Fail(where, "width " + Num(width) + " leaves no room for three lanes (at least 3)");
    if (start < MIN_START || start > MAX_START)
        Fail(where, "start pad " + Num(start) + " must be " + Num(MIN_START) + " to " + Num(MAX_START) + " long");
    if (finish < MIN_FINISH_LENGTH)
        Fail(where, "finish " + Num(finish) + " is shorter than " + Num(MIN_FINISH_LENGTH));
    if (segments.empty()) Fail(where, "the track has no segments");

    // The start pad counts as flat land at height 0, so a flat first segment may start at most
    // MAX_STEP_UP above that.
    float previousHeight = 0.0f;
    SPEED_TYPE previous = SPEED_TYPE::LAND;
    for (size_t i = 0; i < segments.size(); ++i) {
        const SegmentTemplate& s = segments[i];
        const SegmentTemplate* next = i + 1 < segments.size() ? &segments[i + 1] : nullptr;
        if (s.surface == SPEED_TYPE::NONE) Fail(s.where, "NONE is not a surface");
        if (s.width != 0.0f && s.width < 3.0f) Fail(s.where, "width " + Num(s.width) + " leaves no room for three lanes");
        if (s.surface == SPEED_TYPE::CLIMB) {
            if (s.length != 0.0f) Fail(s.where, "a CLIMB wall has no length: the land behind it carries the track");
            // The rise counts from the segment before, not from the ground: after a top at 1, a
            // wall must reach at least 3.
            if (s.height - previousHeight < MIN_WALL_HEIGHT)
                Fail(s.where, "a wall must rise at least " + Num(MIN_WALL_HEIGHT) + " (from " + Num(previousHeight) +
                                  " to " + Num(s.height) + ")");
            // Heights must match exactly; a landing that leaves its height out gets the wall's
            // value unchanged from Read. A wall at the track's end fails here too, with no next
            // segment.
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
                // Drops of any depth pass. The landing behind a wall is exempt because the wall's
                // own check already fixed its height.
                Fail(s.where, "the top rises from " + Num(previousHeight) + " to " + Num(s.height) +
                                  ": put a CLIMB wall or a SLOPE before it");
            }
            if (s.surface == SPEED_TYPE::WATER && previous == SPEED_TYPE::SLOPE)
                Fail(s.where, "WATER right after a SLOPE is never entered: put LAND between them");
        }
        for (const ObstacleTemplate& o : s.obstacles) {
            // A segment of length 10 takes obstacles from 0.5 to 9.5; one shorter than 1 takes
            // none.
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

// Walls add 0: a start of 1.5, land of 10, a wall and land of 5 put the line at 16.5.
float LevelTemplate::FinishZ() const {
    float z = start;
    for (const SegmentTemplate& s : segments) z += s.length;
    return z;
}

// ---------------------------------------------------------------- reading

namespace {

ObstacleTemplate ReadObstacle(const Engine::ContentNode& node) {
    RaceContent::ExpectOnly(node, {"at", "height", "pass", "debris", "sfx"});
    ObstacleTemplate o;
    o.where = node.Where();
    o.at = node.Get<float>("at");
    o.height = node.Optional<float>("height", o.height);
    o.suitable = node.Get<std::vector<Configs::ANIMAL_TYPE>>("pass");
    o.debris = node.Optional<int32_t>("debris", o.debris);
    o.sfx = node.Optional<bool>("sfx", o.sfx);
    return o;
}

SegmentTemplate ReadSegment(const Engine::ContentNode& node, float previousHeight) {
    RaceContent::ExpectOnly(node, {"surface", "length", "width", "height", "obstacles"});
    SegmentTemplate s;
    s.where = node.Where();
    s.surface = node.Get<SPEED_TYPE>("surface");
    // A wall and a slope say where they lead; flat ground keeps the height
    // before it unless told otherwise (a drop).
    if (s.surface == SPEED_TYPE::CLIMB || s.surface == SPEED_TYPE::SLOPE)
        s.height = node.Get<float>("height");
    else
        s.height = node.Optional<float>("height", previousHeight);
    // A length given for a wall is read rather than ignored, so that Validate can reject it with
    // the reason.
    s.length = s.surface == SPEED_TYPE::CLIMB ? node.Optional<float>("length", 0.0f) : node.Get<float>("length");
    s.width = node.Optional<float>("width", 0.0f);
    if (auto obstacles = node.Find("obstacles")) {
        obstacles->ExpectArray();
        for (const auto& o : obstacles->Elements()) s.obstacles.push_back(ReadObstacle(o));
    }
    return s;
}

}  // namespace

LevelTemplate LevelTemplate::Read(const Engine::ContentNode& root, std::string name) {
    RaceContent::ExpectOnly(root, {"forms", "width", "start", "track", "finish"});
    LevelTemplate level;
    level.name = std::move(name);
    level.where = root.Where();
    level.forms = root.Get<std::vector<Configs::ANIMAL_TYPE>>("forms");
    level.width = root.Optional<float>("width", level.width);
    level.start = root.Optional<float>("start", level.start);
    level.finish = root.Optional<float>("finish", level.finish);
    const Engine::ContentNode track = root["track"];
    track.ExpectArray();
    // Starts at the pad's height, as in Validate. After a slope to 2, land without a height is at
    // 2 as well.
    float height = 0.0f;
    for (const auto& element : track.Elements()) {
        level.segments.push_back(ReadSegment(element, height));
        height = level.segments.back().height;
    }
    level.Validate();
    return level;
}

LevelTemplate LevelTemplate::Parse(const std::string& text, const std::string& file, std::string name) {
    // The parsed document is a temporary that lives until Read returns; the template keeps its own
    // values and no node.
    return Read(Engine::ContentDocument::Parse(text, file)->Root(), std::move(name));
}
