/*
 * Turns rows of a design table into the JSON of level maps. ReadDesignTable checks each row,
 * ComposeTrack makes a track text from it, and LevelJson translates that text and parses the
 * result as a level before handing it out. The track text is the meeting point: a row may bring
 * its own, and a composed one is written in the same notation, so the writer at the end of
 * ComposeTrack and the reader in LevelJson must change together. Composing draws from one
 * generator seeded by the row and depends on the forms' statistics, so a change in either can
 * alter the maps.
 */
#include "LevelDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/race/LevelTemplate.h"
#include "game/race/ModelDataSO.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// Composition tuning, world units.
constexpr float FINISH_LENGTH = 8.0f;
constexpr int MIN_PIECE = 8;            // shortest composed stretch
// Also the room each obstacle takes up when they are shared out among the land stretches.
constexpr int MIN_OBSTACLE_PIECE = 14;  // land long enough to carry an obstacle
constexpr float WALL_RISE = 2.5f;       // a wall's height above the ground before it
constexpr int WALL_LANDING = 10;        // the raised land behind a wall
constexpr float HILL_HEIGHT = 3.0f;     // the top of an eagle's hill
constexpr int HILL_SLOPE = 8;           // each ramp of a hill
constexpr float TALL_OBSTACLE = 1.5f;
constexpr float LOW_OBSTACLE = 0.8f;    // the eagle hovers over it
constexpr float MIN_SPECIALIST = 5.0f;  // units per second a form needs to be given a surface of its own

// %g drops trailing zeros and keeps six significant digits: 8.0 becomes "8" and 2.5 stays "2.5".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The reverse of SurfaceOf; a surface without a case of its own becomes 'L'. A new letter must not
// be 'F', which LevelJson reads as the finish, or 'H', which ComposeTrack uses for a hill.
char Letter(SPEED_TYPE s) {
    switch (s) {
        case SPEED_TYPE::WATER:
            return 'W';
        case SPEED_TYPE::SNOW:
            return 'N';
        case SPEED_TYPE::SAND:
            return 'S';
        case SPEED_TYPE::WOOD:
            return 'D';
        case SPEED_TYPE::CLIFF:
            return 'K';
        case SPEED_TYPE::SLOPE:
            return 'P';
        case SPEED_TYPE::CLIMB:
            return 'C';
        default:
            return 'L';
    }
}

// Unlike Letter it has no fallback: an unknown letter throws, with `where` at the front of the
// message.
SPEED_TYPE SurfaceOf(char c, const std::string& where) {
    switch (c) {
        case 'L':
            return SPEED_TYPE::LAND;
        case 'W':
            return SPEED_TYPE::WATER;
        case 'N':
            return SPEED_TYPE::SNOW;
        case 'S':
            return SPEED_TYPE::SAND;
        case 'D':
            return SPEED_TYPE::WOOD;
        case 'K':
            return SPEED_TYPE::CLIFF;
        case 'P':
            return SPEED_TYPE::SLOPE;
        case 'C':
            return SPEED_TYPE::CLIMB;
        default:
            throw std::runtime_error(where + ": unknown surface letter '" + std::string(1, c) + "'");
    }
}

// The result keeps the order of level.forms, so an index into it is also the form's slot. A
// missing entry throws, because the slots after it would shift.
std::vector<ModelDataPtr> Stats(const LevelDesign& level) {
    std::vector<ModelDataPtr> stats;
    for (ANIMAL_TYPE type : level.forms) {
        auto s = Engine::Resources::LoadChecked<ModelDataSO>("ModelData/" + Configs::ToString(type));
        if (!s)
            throw std::runtime_error("level " + std::to_string(level.number) + ": no statistics for " +
                                     Configs::ToString(type));
        stats.push_back(std::move(s));
    }
    return stats;
}

// A tie goes to the lower slot, as only a higher speed replaces the best. Slot 0 also comes back
// when no form moves on the surface, so a caller that cares must look at the speed itself.
int BestSlot(const std::vector<ModelDataPtr>& stats, SPEED_TYPE surface) {
    int best = 0;
    float speed = 0.0f;
    for (size_t i = 0; i < stats.size(); ++i)
        if (stats[i]->GetGroundSpeed(surface) > speed) {
            speed = stats[i]->GetGroundSpeed(surface);
            best = static_cast<int>(i);
        }
    return best;
}

bool Offers(const LevelDesign& level, ANIMAL_TYPE type) {
    return std::find(level.forms.begin(), level.forms.end(), type) != level.forms.end();
}

// A stretch of the composed track before it is written out.
struct Piece {
    SPEED_TYPE surface;
    // Stays 0 for a wall, whose token carries no length; weighted pieces get theirs when the
    // budget is shared.
    int length = 0;
    // 0 is a real height, written as "@0" to come down from raised land, so "not given" has to be
    // negative.
    float height = -1.0f;           // written when >= 0
    std::vector<char> obstacles{};  // ' ' plain, 'h' tall, 'e' low
    bool weighted = true;           // takes a share of the length budget
};

}  // namespace

std::string LevelDesign::MapId(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", number);
    return buf;
}

// One bad row fails the whole read. Errors inside a row are caught and thrown again with the file
// and the row's number, counted from 1.
std::vector<LevelDesign> ReadDesignTable(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot read the design table");
    nlohmann::json table;
    try {
        table = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
    std::vector<LevelDesign> levels;
    const auto& rows = table.at("levels");
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const std::string where = file + ": level row " + std::to_string(i + 1);
        try {
            LevelDesign d;
            d.number = row.at("level").get<int>();
            // The third row must say level 3, so a gap, a duplicate or a swapped pair stops here.
            if (d.number != static_cast<int>(i) + 1)
                throw std::runtime_error("levels must be numbered 1, 2, 3, ... in order");
            for (const auto& f : row.at("forms")) {
                ANIMAL_TYPE type;
                if (!Configs::TryParse(f.get<std::string>(), type))
                    throw std::runtime_error("unknown animal \"" + f.get<std::string>() + "\"");
                d.forms.push_back(type);
            }
            // ComposeTrack reads the first form without a test, so an empty list must not get past
            // this point.
            if (d.forms.empty() || d.forms.size() > 3)
                throw std::runtime_error("a level offers 1 to 3 forms");
            // A row with its own track needs no length, changes or seed; they are not even read,
            // and the checks on them are skipped.
            if (row.contains("track")) {
                d.track = row.at("track").get<std::string>();
            } else {
                d.length = row.at("length").get<float>();
                d.changes = row.at("changes").get<int>();
                d.obstacles = row.value("obstacles", 0);
                d.walls = row.value("walls", 0);
                d.seed = row.at("seed").get<uint32_t>();
                if (d.length < 60.0f || d.changes < 2)
                    throw std::runtime_error("length below 60 or fewer than 2 changes");
                // Only the elephant breaks obstacles and only the monkey climbs.
                const auto offers = [&](ANIMAL_TYPE t) {
                    return std::find(d.forms.begin(), d.forms.end(), t) != d.forms.end();
                };
                if (d.obstacles > 0 && !offers(ANIMAL_TYPE::ELEPHANT))
                    throw std::runtime_error("obstacles need the ELEPHANT among the forms");
                if (d.walls > 0 && !offers(ANIMAL_TYPE::MONKEY))
                    throw std::runtime_error("walls need the MONKEY among the forms");
            }
            levels.push_back(std::move(d));
        } catch (const std::exception& e) {
            throw std::runtime_error(where + ": " + e.what());
        }
    }
    return levels;
}

// Works in steps: find the surfaces worth using, draw features until there are enough changes, lay
// them out as pieces, share the length, place obstacles, then write the text. A track given by the
// row is returned as it stands, before statistics are loaded or a number is drawn.
std::string ComposeTrack(const LevelDesign& level) {
    if (!level.track.empty()) return level.track;
    const std::vector<ModelDataPtr> stats = Stats(level);
    std::mt19937 rng(level.seed);
    // Gives 0 to n - 1, so n must be above 0. Each call moves the generator on: an added, removed
    // or reordered draw changes what follows for the same seed.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };

    // The stretches where a form other than the land runner is best: each
    // offered form gets its own ground to be chosen for.
    const int landBest = BestSlot(stats, SPEED_TYPE::LAND);
    std::vector<SPEED_TYPE> specials;
    for (SPEED_TYPE s : {SPEED_TYPE::WATER, SPEED_TYPE::SNOW, SPEED_TYPE::SAND, SPEED_TYPE::WOOD}) {
        const int best = BestSlot(stats, s);
        // If the land runner does 4 on water, another form needs 6.4 to pass this test. If it does
        // 2, a form with 4 passes here but still falls short of MIN_SPECIALIST.
        const bool specialist = stats[static_cast<size_t>(best)]->GetGroundSpeed(s) >=
                                1.6f * stats[static_cast<size_t>(landBest)]->GetGroundSpeed(s);
        if (best != landBest && specialist &&
            stats[static_cast<size_t>(best)]->GetGroundSpeed(s) >= MIN_SPECIALIST)
            specials.push_back(s);
    }
    const bool eagle = Offers(level, ANIMAL_TYPE::EAGLE);
    // A glider in the first slot crosses cliffs; the bots keep slot 0 there.
    const bool gliderFirst = level.forms.front() == ANIMAL_TYPE::SQUIRREL;
    // Cliffs are added for the gliding forms without a speed test, unlike the surfaces above.
    if (eagle || gliderFirst) specials.push_back(SPEED_TYPE::CLIFF);
    const bool hills = eagle;
    const bool walls = level.walls > 0;
    const bool obstacles = level.obstacles > 0;

    // Features: a special surface, a wall onto raised land, or a hill; each
    // stands between land stretches and brings about two changes.
    std::vector<char> features;
    int wallsLeft = walls ? level.walls : 0;
    int changes = 0;
    std::vector<SPEED_TYPE> order = specials;
    size_t next = 0;
    // Each pass adds 2 to 4 changes or leaves the loop, so the total can overshoot: from 5 of 6
    // wanted changes, a hill leads to 9.
    while (changes < level.changes) {
        // The second condition forces a wall when one more ordinary feature would reach the
        // target. The number of walls is an upper limit: with 4 changes and 3 walls, a special
        // surface and then a forced wall make 5, and the other two are not built.
        if (wallsLeft > 0 && (pick(3) == 0 || changes + 2 >= level.changes)) {
            features.push_back('C');
            --wallsLeft;
            changes += 3;  // onto the wall, onto its land, down into the next stretch
        } else if (hills && pick(4) == 0) {
            features.push_back('H');
            // Onto the ramp, onto the top, onto the ramp down and back to land.
            changes += 4;
        } else if (!order.empty()) {
            // Shuffles again each time the list has been used up, so each special surface appears
            // once before one comes round again.
            if (next == 0) std::shuffle(order.begin(), order.end(), rng);
            features.push_back(Letter(order[next]));
            next = (next + 1) % order.size();
            changes += 2;
        } else {
            // With no special surface to place, the track keeps the features it has, even if that
            // is fewer changes than asked for.
            break;
        }
    }

    std::vector<Piece> pieces;
    // The track opens with land and each feature below ends with land, which keeps two features
    // from touching.
    pieces.push_back({SPEED_TYPE::LAND});
    bool dropNext = false;
    for (char f : features) {
        if (f == 'C') {
            Piece wall{SPEED_TYPE::CLIMB, 0, WALL_RISE};
            wall.weighted = false;
            pieces.push_back(wall);
            Piece landing{SPEED_TYPE::LAND, WALL_LANDING, WALL_RISE};
            landing.weighted = false;
            pieces.push_back(landing);
            dropNext = true;
        } else if (f == 'H') {
            Piece up{SPEED_TYPE::SLOPE, HILL_SLOPE, HILL_HEIGHT};
            up.weighted = false;
            pieces.push_back(up);
            // The top is weighted, so it grows with the level while both ramps keep their fixed
            // length.
            pieces.push_back({SPEED_TYPE::LAND, 0, HILL_HEIGHT});
            Piece down{SPEED_TYPE::SLOPE, HILL_SLOPE, 0.0f};
            down.weighted = false;
            pieces.push_back(down);
        } else {
            Piece p{SurfaceOf(f, "composed")};
            if (dropNext) p.height = 0.0f;
            dropNext = false;
            pieces.push_back(p);
            pieces.push_back({SPEED_TYPE::LAND});
            continue;
        }
        // Land after a wall's landing or a hill drops back to the ground.
        Piece land{SPEED_TYPE::LAND};
        // The explicit 0 is for the land behind a wall; after a hill the down ramp has already
        // returned to the ground.
        if (dropNext) land.height = 0.0f;
        dropNext = false;
        pieces.push_back(land);
    }

    // Share the length among the stretches, each within a quarter of its share.
    float fixed = 0.0f;
    float weights = 0.0f;
    std::vector<float> weight(pieces.size(), 0.0f);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].weighted) {
            fixed += static_cast<float>(pieces[i].length);
            continue;
        }
        const float base = pieces[i].surface == SPEED_TYPE::LAND ? 1.0f : 1.3f;
        // A draw of 0 gives 0.75 of the base, 500 gives 1.0 and 999 just under 1.25. The base
        // makes a special stretch about a third longer than land on average.
        weight[i] = base * (0.75f + 0.5f * static_cast<float>(pick(1000)) / 1000.0f);
        weights += weight[i];
    }
    // The start and the fixed pieces come off first, and a negative rest counts as 0. With 100
    // left and a weight of 1 out of 5, a stretch gets 20; one whose share is 6 is raised to
    // MIN_PIECE, so the track can end up longer than designed.
    const float budget = std::max(0.0f, level.length - LevelTemplate().start - fixed);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].weighted)
            pieces[i].length =
                std::max(MIN_PIECE, static_cast<int>(std::lround(budget * weight[i] / weights)));

    // Obstacles on the longest land stretches at ground level.
    if (obstacles) {
        // Leaves out landings, hilltops and the land right after a down ramp. Land with no height
        // given passes the height test, since its value is negative.
        std::vector<size_t> lands;
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i].surface == SPEED_TYPE::LAND && pieces[i].weighted &&
                pieces[i].length >= MIN_OBSTACLE_PIECE && pieces[i].height <= 0.0f &&
                (i == 0 || pieces[i - 1].surface != SPEED_TYPE::SLOPE))
                lands.push_back(i);
        // Longest first, with equal lengths kept in track order so the result does not depend on
        // the sort.
        std::stable_sort(lands.begin(), lands.end(),
                         [&](size_t a, size_t b) { return pieces[a].length > pieces[b].length; });
        // Without an eagle the third kind is plain again, so the draw stays one of three either
        // way.
        const char kinds[] = {' ', 'h', eagle ? 'e' : ' '};
        for (int k = 0; k < level.obstacles && !lands.empty(); ++k) {
            Piece& p = pieces[lands[static_cast<size_t>(k) % lands.size()]];
            // A stretch of 30 takes three obstacles, one of 28 only two. The first full stretch
            // ends the placing altogether, so a level may get fewer than it asks for.
            if (static_cast<int>(p.obstacles.size()) * MIN_OBSTACLE_PIECE >= p.length) break;
            p.obstacles.push_back(kinds[pick(3)]);
        }
    }

    std::string track;
    for (const Piece& p : pieces) {
        if (!track.empty()) track += ' ';
        track += Letter(p.surface);
        if (p.surface != SPEED_TYPE::CLIMB) track += std::to_string(p.length);
        if (p.height >= 0.0f) track.append("@").append(Num(p.height));
        const int n = static_cast<int>(p.obstacles.size());
        for (int k = 0; k < n; ++k) {
            const char kind = p.obstacles[static_cast<size_t>(k)];
            // Spaces the obstacles evenly, rounded down, and keeps them off both ends: two on a
            // length of 30 stand at 10 and 20, giving "L30*10*20".
            track.append("*").append(std::to_string(p.length * (k + 1) / (n + 1)));
            if (kind != ' ') track.push_back(kind);
        }
    }
    return track;
}

// Reads each token from left to right in a fixed order: letter, length, "@" height, then any
// number of "*" obstacles. Throws with the level's name and the token when one doesn't fit.
std::string LevelJson(const LevelDesign& level) {
    const std::string name = "Level" + LevelDesign::MapId(level.number);
    const std::string track = ComposeTrack(level);
    std::ostringstream out;
    out << "{\n  \"forms\": [";
    for (size_t i = 0; i < level.forms.size(); ++i)
        out << (i ? ", " : "") << '"' << Configs::ToString(level.forms[i]) << '"';
    out << "],\n  \"track\": [\n";
    std::istringstream tokens(track);
    std::string token;
    bool first = true;
    float finish = FINISH_LENGTH;
    while (tokens >> token) {
        const std::string where = name + ": \"" + token + "\"";
        // "F12" sets the finish length and adds no segment, so it may stand anywhere in the track;
        // the last one counts.
        if (token[0] == 'F') {
            finish = std::stof(token.substr(1));
            continue;
        }
        // Stays outside the try block because its message already starts with `where`, which the
        // handler below would add a second time.
        const SPEED_TYPE surface = SurfaceOf(token[0], where);
        size_t pos = 1;
        const auto number = [&]() {
            size_t used = 0;
            // stof stops at the first character that can't belong to the number, and `used` moves
            // pos there. An 'e' counts as an exponent only with digits after it, so "12e*20" reads
            // 12 and leaves the 'e' as the low obstacle's mark.
            const float v = std::stof(token.substr(pos), &used);
            pos += used;
            return v;
        };
        try {
            out << (first ? "" : ",\n") << "    {\"surface\": \"" << Configs::ToString(surface) << '"';
            first = false;
            if (surface != SPEED_TYPE::CLIMB) out << ", \"length\": " << Num(number());
            if (pos < token.size() && token[pos] == '@') {
                ++pos;
                out << ", \"height\": " << Num(number());
            }
            std::string obstacles;
            while (pos < token.size() && token[pos] == '*') {
                ++pos;
                const float at = number();
                std::string o = "{\"at\": " + Num(at) + ", \"pass\": [\"ELEPHANT\"]";
                if (pos < token.size() && token[pos] == 'h') {
                    ++pos;
                    o += ", \"height\": " + Num(TALL_OBSTACLE);
                } else if (pos < token.size() && token[pos] == 'e') {
                    ++pos;
                    // Builds the entry anew, because the eagle has to go inside the list that the
                    // plain form has already closed.
                    o = "{\"at\": " + Num(at) +
                        ", \"pass\": [\"ELEPHANT\", \"EAGLE\"], \"height\": " + Num(LOW_OBSTACLE);
                }
                obstacles += (obstacles.empty() ? "" : ", ") + o + "}";
            }
            // Whatever is left was not understood: "W20h" ends here, since 'h' is only read after
            // an obstacle's position.
            if (pos != token.size()) throw std::runtime_error("unexpected \"" + token.substr(pos) + "\"");
            if (!obstacles.empty()) out << ", \"obstacles\": [" << obstacles << "]";
            out << "}";
        } catch (const std::invalid_argument&) {
            // stof throws invalid_argument when no digits follow, as in "L" or "L20@". That type
            // is not a runtime_error, so it needs its own handler.
            throw std::runtime_error(where + ": a number is missing");
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(where + ": " + e.what());
        }
    }
    out << "\n  ],\n  \"finish\": " << Num(finish) << "\n}\n";
    const std::string text = out.str();
    try {
        // The parsed level is dropped; the call is there to throw when the text breaks a level's
        // rules, so such a map is not returned. The message repeats the whole track, because a
        // composed one appears nowhere in the table.
        LevelTemplate::Parse(text, name + ".json", name);
    } catch (const std::exception& e) {
        throw std::runtime_error(name + " (track \"" + track + "\"): " + e.what());
    }
    return text;
}
