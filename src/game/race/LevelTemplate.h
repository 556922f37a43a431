#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/foundation/Configs.h"

namespace Engine {
class ContentNode;
}

// The authored description of one level: the offered forms and the track as a
// run of segments along +Z from the origin. The level builder turns it into
// scene objects (boxes with TerrainInfo, obstacles, the finish line). Content
// files under content/levels/ hold it as JSON; content/README.md describes the
// format. Heights are the Y of a segment's top surface in world units; lengths
// and widths are world units too.
struct ObstacleTemplate {
    float at = 0.0f;                             // distance from the segment's start
    float height = 1.2f;                         // height above the segment's top
    std::vector<Configs::ANIMAL_TYPE> suitable;  // animals that get past it, in preference order
    int debris = 6;                              // pieces it bursts into
    bool sfx = true;                             // the player hears the blocked sound
    std::string where;                           // "file:line:col" of its description, for errors
};

struct SegmentTemplate {
    Configs::SPEED_TYPE surface = Configs::SPEED_TYPE::LAND;
    float length = 0.0f;  // along Z; a CLIMB wall has no length of its own
    float width = 0.0f;   // across X; 0 means the level's width
    // Top of the segment at its end. Flat segments keep it along their
    // length; a SLOPE ramps to it from the height before; a CLIMB wall rises
    // to it and the land section behind the wall starts there.
    float height = 0.0f;
    std::vector<ObstacleTemplate> obstacles;
    std::string where;
};

struct LevelTemplate {
    // Racers start at z = 0 on the start pad, which runs from START_PAD_BACK
    // behind them to `start` ahead. A bot's sensor reaches 1.2 ahead of it and
    // overlaps that begin before the race are never judged, so the pad reaches
    // past the sensor (the sensor starts on the pad alone) and ends soon after
    // it, so the first real segment is judged within the first steps.
    static constexpr float START_PAD_BACK = -2.0f;
    static constexpr float MIN_START = 1.25f;
    static constexpr float MAX_START = 2.0f;
    static constexpr float DEFAULT_WIDTH = 4.5f;       // three lanes of 1.5
    static constexpr float MIN_WALL_HEIGHT = 2.0f;     // the switch teleport needs room to be seen
    static constexpr float MIN_LANDING_LENGTH = 1.0f;  // land behind a wall to land and teleport on
    static constexpr float MIN_FINISH_LENGTH = 3.0f;   // room to stop behind the line
    static constexpr float MAX_STEP_UP = 0.05f;        // a higher flat top needs a wall or a slope
    static constexpr float WALL_THICKNESS = 0.1f;      // the climbing face stands in front of the raised land
    static constexpr float TELEPORT_MARK_INSET = 0.5f;    // past the wall's edge, more than a capsule radius
    static constexpr float FINISH_TRIGGER_HEIGHT = 4.0f;  // the eagle hovers up to 1.75 above the ground
    static constexpr float FINISH_TRIGGER_DEPTH = 1.0f;
    // What a race can play, with room to author beyond today's maps (19
    // segments, 50 long at most, 460 in all, one obstacle a segment, heights
    // up to 3): a file outside these is refused at load, so a length of 1e9
    // cannot build a billion seams nor a race last for hours.
    static constexpr size_t MAX_SEGMENTS = 64;
    static constexpr float MAX_SEGMENT_LENGTH = 200.0f;
    static constexpr float MAX_TRACK_LENGTH = 1500.0f;
    static constexpr float MAX_WIDTH = 12.0f;
    static constexpr float MAX_HEIGHT = 50.0f;  // above or below the start
    static constexpr float MAX_FINISH_LENGTH = 50.0f;
    static constexpr size_t MAX_OBSTACLES = 8;  // in one segment
    static constexpr float MAX_OBSTACLE_HEIGHT = 6.0f;
    static constexpr size_t MAX_LISTED_ANIMALS = 16;  // offered forms or an obstacle's pass list as written
    static constexpr std::array<float, 3> LANES = {-1.5f, 0.0f, 1.5f};  // racer X positions

    std::string name;
    std::vector<Configs::ANIMAL_TYPE> forms;  // offered forms in button order (1 to 3)
    float width = DEFAULT_WIDTH;
    float start = 1.5f;  // start pad length ahead of z = 0
    std::vector<SegmentTemplate> segments;
    float finish = 8.0f;  // length of the land segment that carries the finish line
    std::string where;

    // Reads a level file's root object, then validates it. Throws
    // Engine::ContentError ("file:line:col: what") for a missing, mistyped or
    // unknown field and for a broken track rule (at the element breaking it).
    static LevelTemplate Read(const Engine::ContentNode& root, std::string name);
    // The same from JSON text; `file` names it in errors.
    static LevelTemplate Parse(const std::string& text, const std::string& file, std::string name = "");

    // Checks the track rules (start pad, walls and their landing, steps,
    // slopes before water, obstacles inside their segment, finish length).
    // Throws Engine::ContentError at the offending element's position.
    void Validate() const;

    // World Z of the finish line: the track length.
    float FinishZ() const;
};
