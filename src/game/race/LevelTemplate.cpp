/*
 * Turns a JSON level description into a LevelTemplate and refuses one that breaks the track rules.
 * Parse hands the root of the parsed text to Read, which carries the height reached so far from
 * segment to segment and ends with Validate. The readers set only loose bounds on single values,
 * while Validate checks rules that span segments or need a segment's length. Each node's position
 * is stored in a `where` string, which Fail splits again so that the error points at the element.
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
    // With a colon at index 0, `colon - 1` would wrap to npos and the search would cover the whole
    // string again.
    const size_t lineColon =
        colon == std::string::npos || colon == 0 ? std::string::npos : where.rfind(':', colon - 1);
    if (lineColon != std::string::npos && lineColon > 0) {
        const int line = std::atoi(where.c_str() + lineColon + 1);
        const int column = std::atoi(where.c_str() + colon + 1);
        // atoi gives 0 for text that is not a number, so a name that merely contains two colons
        // falls through to the plain form below.
        if (line > 0 && column > 0)
            throw Engine::ContentError(where.substr(0, lineColon), line, column, what);
    }
    throw Engine::ContentError(where.empty() ? "level" : where, 0, 0, what);
}

// to_string writes six decimals, so there is a point to stop at: 1.25 goes from "1.250000" to
// "1.25", and 10 from "10.000000" over "10." to "10", keeping its own zero.
std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// Stops at the first broken rule, because Fail throws. Rules for the whole level come first, then
// the segments in track order, each compared with the one before it.
void LevelTemplate::Validate() const {
    if (forms.empty() || forms.size() > 3)
        Fail(where, "a level offers 1 to 3 forms, not " + std::to_string(forms.size()));
    std::set<Configs::ANIMAL_TYPE> seen;
    for (auto animal : forms)
        if (!seen.insert(animal).second)
            Fail(where, "form " + Configs::ToString(animal) + " is offered twice");
    if (width < 3.0f) Fail(where, "width " + Num(width) + " leaves no room for three lanes (at least 3)");
    if (width > MAX_WIDTH) Fail(where, "width " + Num(width) + " is above " + Num(MAX_WIDTH));
    if (start < MIN_START || start > MAX_START)
        Fail(where,
             "start pad " + Num(start) + " must be " + Num(MIN_START) + " to " + Num(MAX_START) + " long");
    if (finish < MIN_FINISH_LENGTH)
        Fail(where, "finish " + Num(finish) + " is shorter than " + Num(MIN_FINISH_LENGTH));
    if (finish > MAX_FINISH_LENGTH)
        Fail(where, "finish " + Num(finish) + " is longer than " + Num(MAX_FINISH_LENGTH));
    if (segments.empty()) Fail(where, "the track has no segments");
    if (segments.size() > MAX_SEGMENTS)
        Fail(where, std::to_string(segments.size()) + " segments: a track has at most " +
                        std::to_string(MAX_SEGMENTS));
    // Counts the finish segment too: 1.5 of start, 1490 of segments and 8 of finish make 1499.5
    // and pass. A negative length could lower this sum, but the loop below refuses it.
    if (FinishZ() + finish > MAX_TRACK_LENGTH)
        Fail(where, "the track is " + Num(FinishZ() + finish) + " long; a race runs at most " +
                        Num(MAX_TRACK_LENGTH));

    // The start pad counts as LAND at height 0, so a wall placed first must reach at least 2.
    float previousHeight = 0.0f;
    SPEED_TYPE previous = SPEED_TYPE::LAND;
    for (size_t i = 0; i < segments.size(); ++i) {
        const SegmentTemplate& s = segments[i];
        const SegmentTemplate* next = i + 1 < segments.size() ? &segments[i + 1] : nullptr;
        if (s.surface == SPEED_TYPE::NONE) Fail(s.where, "NONE is not a surface");
        // 0 stands for the level's width and is let through; a negative width fails here.
        if (s.width != 0.0f && s.width < 3.0f)
            Fail(s.where, "width " + Num(s.width) + " leaves no room for three lanes");
        if (s.width > MAX_WIDTH) Fail(s.where, "width " + Num(s.width) + " is above " + Num(MAX_WIDTH));
        if (s.length > MAX_SEGMENT_LENGTH)
            Fail(s.where, "length " + Num(s.length) + " is above " + Num(MAX_SEGMENT_LENGTH));
        if (s.height < -MAX_HEIGHT || s.height > MAX_HEIGHT)
            Fail(s.where,
                 "height " + Num(s.height) + " must be " + Num(-MAX_HEIGHT) + " to " + Num(MAX_HEIGHT));
        if (s.obstacles.size() > MAX_OBSTACLES)
            Fail(s.where, std::to_string(s.obstacles.size()) + " obstacles: a segment holds at most " +
                              std::to_string(MAX_OBSTACLES));
        if (s.surface == SPEED_TYPE::CLIMB) {
            if (s.length != 0.0f)
                Fail(s.where, "a CLIMB wall has no length: the land behind it carries the track");
            // The rise counts, not the height itself: from 1, a wall to 3 passes and one to 2.5
            // fails.
            if (s.height - previousHeight < MIN_WALL_HEIGHT)
                Fail(s.where, "a wall must rise at least " + Num(MIN_WALL_HEIGHT) + " (from " +
                                  Num(previousHeight) + " to " + Num(s.height) + ")");
            // A wall at the end of the track fails on the null `next`, tested before it is
            // dereferenced. The heights must be exactly equal, which a landing read without a
            // height meets because it inherits the wall's.
            if (!next || next->surface != SPEED_TYPE::LAND || next->height != s.height ||
                next->length < MIN_LANDING_LENGTH)
                Fail(s.where, "a wall must be followed by a LAND section at its height (" + Num(s.height) +
                                  ") at least " + Num(MIN_LANDING_LENGTH) + " long");
            if (!s.obstacles.empty()) Fail(s.where, "obstacles stand on flat segments, not on a wall");
        } else {
            if (s.length <= 0.0f) Fail(s.where, "length " + Num(s.length) + " must be above 0");
            if (s.surface == SPEED_TYPE::SLOPE) {
                // Up and down are both allowed.
                if (s.height == previousHeight) Fail(s.where, "a SLOPE must change the height");
                if (!s.obstacles.empty()) Fail(s.where, "obstacles stand on flat segments, not on a slope");
            } else if (previous != SPEED_TYPE::CLIMB && s.height > previousHeight + MAX_STEP_UP) {
                // Drops of any size pass. From height 0, a flat top at 0.05 passes and one at 0.5
                // does not.
                Fail(s.where, "the top rises from " + Num(previousHeight) + " to " + Num(s.height) +
                                  ": put a CLIMB wall or a SLOPE before it");
            }
            if (s.surface == SPEED_TYPE::WATER && previous == SPEED_TYPE::SLOPE)
                Fail(s.where, "WATER right after a SLOPE is never entered: put LAND between them");
        }
        // Only flat segments get here with obstacles. One of length 10 takes them from 0.5 to 9.5;
        // one shorter than 1 has no valid place.
        for (const ObstacleTemplate& o : s.obstacles) {
            if (o.at < 0.5f || o.at > s.length - 0.5f)
                Fail(o.where, "obstacle at " + Num(o.at) + " must stand 0.5 inside its segment (length " +
                                  Num(s.length) + ")");
            if (o.height <= 0.0f || o.height > MAX_OBSTACLE_HEIGHT)
                Fail(o.where, "obstacle height " + Num(o.height) + " must be above 0 and at most " +
                                  Num(MAX_OBSTACLE_HEIGHT));
            if (o.suitable.empty()) Fail(o.where, "an obstacle needs at least one animal that gets past it");
            if (o.debris < 1 || o.debris > 24)
                Fail(o.where, "debris " + std::to_string(o.debris) + " must be 1 to 24");
        }
        previous = s.surface;
        previousHeight = s.height;
    }
}

// Measured from z = 0, so the pad behind the racers and the finish segment's own length are left
// out. Start 1.5, land 10, wall 0 and land 20 give 31.5.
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
    // The segment's length is not known here, so the bound is the longest segment allowed;
    // Validate checks the real one.
    o.at = node.GetFloat("at", 0.0f, LevelTemplate::MAX_SEGMENT_LENGTH);
    o.height = node.OptionalFloat("height", o.height, 0.0f, LevelTemplate::MAX_OBSTACLE_HEIGHT);
    for (const auto& animal : node["pass"].Elements(LevelTemplate::MAX_LISTED_ANIMALS))
        o.suitable.push_back(animal.As<Configs::ANIMAL_TYPE>());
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
    constexpr float H = LevelTemplate::MAX_HEIGHT, L = LevelTemplate::MAX_SEGMENT_LENGTH;
    if (s.surface == SPEED_TYPE::CLIMB || s.surface == SPEED_TYPE::SLOPE)
        s.height = node.GetFloat("height", -H, H);
    else
        s.height = node.OptionalFloat("height", previousHeight, -H, H);
    // The bounds let through a zero or negative length, and a wall with a length, so that Validate
    // refuses them with the message for that rule.
    s.length = s.surface == SPEED_TYPE::CLIMB ? node.OptionalFloat("length", 0.0f, 0.0f, L)
                                              : node.GetFloat("length", -L, L);
    s.width = node.OptionalFloat("width", 0.0f, 0.0f, LevelTemplate::MAX_WIDTH);
    if (auto obstacles = node.Find("obstacles"))
        for (const auto& o : obstacles->Elements(LevelTemplate::MAX_OBSTACLES))
            s.obstacles.push_back(ReadObstacle(o));
    return s;
}

}  // namespace

LevelTemplate LevelTemplate::Read(const Engine::ContentNode& root, std::string name) {
    RaceContent::ExpectOnly(root, {"forms", "width", "start", "track", "finish"});
    LevelTemplate level;
    level.name = std::move(name);
    level.where = root.Where();
    // The list may be longer than the three forms allowed, which leaves the count to Validate.
    for (const auto& animal : root["forms"].Elements(MAX_LISTED_ANIMALS))
        level.forms.push_back(animal.As<Configs::ANIMAL_TYPE>());
    level.width = root.OptionalFloat("width", level.width, 0.0f, MAX_WIDTH);
    level.start = root.OptionalFloat("start", level.start, 0.0f, MAX_START);
    level.finish = root.OptionalFloat("finish", level.finish, 0.0f, MAX_FINISH_LENGTH);
    // After a wall to 3, sections without a height stay at 3 until one names another.
    float height = 0.0f;
    for (const auto& element : root["track"].Elements(MAX_SEGMENTS)) {
        level.segments.push_back(ReadSegment(element, height));
        height = level.segments.back().height;
    }
    level.Validate();
    return level;
}

// The parsed document is a temporary that lives until Read returns; the template keeps its own
// strings and values, not nodes.
LevelTemplate LevelTemplate::Parse(const std::string& text, const std::string& file, std::string name) {
    return Read(Engine::ContentDocument::Parse(text, file)->Root(), std::move(name));
}
