#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/Configs.h"

// One row of the level design table. A row either spells its track out in the
// compact track notation, or gives the figures the generator composes a track
// from with the forms' strengths:
//   track     "L40 W45 L45": segments separated by spaces. A letter for the
//             surface (L land, W water, N snow, S sand, D wood, K cliff,
//             P slope, C wall), then the length; "@h" sets the height (the top
//             of a wall or the end of a slope, or a drop); each "*at" puts an
//             obstacle that far into the segment, for the elephant ("*12h" a
//             tall one; "*12e" a low one the eagle flies over too).
//   length    world units from the start line to the finish line, about
//   changes   surface changes along the track, about
//   obstacles elephant obstacles, walls climbing walls, seed the composition's
struct LevelDesign {
    int number = 0;
    std::vector<Configs::ANIMAL_TYPE> forms;
    std::string track;
    float length = 0.0f;
    int changes = 0;
    int obstacles = 0;
    int walls = 0;
    uint32_t seed = 0;

    static std::string MapId(int number);
};

// Reads the table; throws std::runtime_error naming the file and the row.
std::vector<LevelDesign> ReadDesignTable(const std::string& file);

// The track of a row in the compact notation: its own, or the one composed
// from its figures (the same figures always compose the same track). Needs
// RaceContent::Register(): the forms' statistics come from the content.
std::string ComposeTrack(const LevelDesign& level);

// The level map file of a row, in the level format, checked by the level
// reader; throws std::runtime_error naming the level for a broken track.
std::string LevelJson(const LevelDesign& level);
