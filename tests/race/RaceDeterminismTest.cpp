// A scripted three-racer race, run twice from the same seed, must leave the
// same trail of states; the bots' reaction times come from the seeded
// generator, so another seed changes the race.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "RaceKit.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/control/RaceManager.h"
#include "game/race/PlayerController.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;

namespace {

// Folds the race into one 64-bit number. Each byte is xored in before the multiplication, which
// wraps modulo 2^64, so the order of the Add calls matters as well as the values. Floats go in as
// raw bytes, so there is no tolerance: a difference in the last bit already changes the input.
class StateHash {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) _hash = (_hash ^ bytes[i]) * 1099511628211ull;
    }
    void Add(float v) { Add(&v, sizeof v); }
    void Add(int v) { Add(&v, sizeof v); }
    void Add(const glm::vec3& v) { Add(&v, sizeof v); }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

// Counted from the start, the surfaces change at 6, 14, 22, 28 and 33, and the last one ends at
// 39. The rock sits 4 into the third segment, at 18, and only the elephant suits it.
LevelTemplate MixedTrack() {
    SegmentTemplate blocked = Segment(SPEED_TYPE::LAND, 8);
    ObstacleTemplate rock;
    rock.at = 4.0f;
    rock.suitable = {ANIMAL_TYPE::ELEPHANT};
    blocked.obstacles.push_back(rock);
    return Track({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH, ANIMAL_TYPE::ELEPHANT},
                 {Segment(SPEED_TYPE::LAND, 6), Segment(SPEED_TYPE::WATER, 8), blocked,
                  Segment(SPEED_TYPE::SAND, 6), Segment(SPEED_TYPE::WATER, 5), Segment(SPEED_TYPE::LAND, 6)});
}

uint64_t RunRace(uint64_t seed) {
    RaceKit kit(MixedTrack());
    // Seeding comes after the kit is built and before the forms and the start, so the race begins
    // from a known generator state whatever was drawn earlier.
    Engine::Random::InitState(seed);
    kit.SetForms({ANIMAL_TYPE::HORSE, ANIMAL_TYPE::FISH, ANIMAL_TYPE::ELEPHANT});
    kit.Start();
    StateHash hash;
    // The player follows a fixed schedule by distance; the bots decide.
    const float start = kit.level.start;
    const std::pair<float, int> schedule[] = {{0, 0},
                                              {start + 5.5f, 1},
                                              {start + 13.5f, 2},
                                              {start + 22.0f, 0},
                                              {start + 27.5f, 1},
                                              {start + 32.5f, 0}};
    // A fixed 1500 frames, finished or not, so that two runs hash the same amount of data.
    for (int frame = 0; frame < 60 * 25; ++frame) {
        PlayerController& player = kit.Player();
        int slot = 0;
        // The last entry reached wins, so the schedule must rise in z: at start + 14 the first
        // three entries match and slot 2, the elephant, stays.
        for (auto [z, s] : schedule)
            if (player.transform()->position().z >= z) slot = s;
        player.UpdateModelIndex(slot, false);
        kit.Run(RaceKit::FRAME);
        for (PlayerController* p : kit.racers) {
            hash.Add(p->transform()->position());
            hash.Add(p->Body()->velocity());
            hash.Add(p->Speed());
            hash.Add(p->CurrentModelIndex());
            hash.Add(static_cast<int>(p->CurrentSpeedModify()));
        }
    }
    // Racers go in by index, because their addresses may differ between runs.
    for (const auto& finished : kit.race->ListFinished()) {
        for (int i = 0; i < 3; ++i)
            if (finished == &kit.Racer(i)) hash.Add(i);
    }
    // EXPECT rather than ASSERT, because gtest's fatal macros need a function that returns void.
    EXPECT_EQ(kit.race->ListFinished().size(), 3u) << "seed " << seed << ": every racer finishes";
    return hash.value();
}

}  // namespace

TEST(RaceDeterminism, SameSeedSameRace) {
    const uint64_t first = RunRace(7);
    EXPECT_EQ(RunRace(7), first);
    EXPECT_NE(RunRace(8), first) << "the bots' reactions follow the seed";
}
