#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/foundation/Configs.h"

// Small helpers many parts of the game share.
class Utils {
public:
    static int BoolToInt(bool input) { return input ? 1 : 0; }
    static bool IntToBool(int input) { return input == 1; }

    // One 100 ms buzz when vibration is on; a device without a vibrator is
    // logged, never passed on to the caller.
    static void Vibrate();

    // Coin amounts: 999, 1.5K, 2M, 1.25B (rounded at the last shown decimal).
    static std::string FormatNumber(int64_t num);

    // Name of the boolean animation parameter of a state.
    static std::string GetAnimKey(Configs::ANIM_STATE state);

    // The map of a level: 1..60 are their own ("05", "42"); later levels loop
    // over maps 11..60.
    static std::string GetMapId(int index);

    // The stored zoo level of an animal, kept within the upgrade table.
    static int GetAnimalLevel(Configs::ANIMAL_TYPE type);
    // a + b, held at the ends of int instead of wrapping (coins and levels).
    static int SaturatingAdd(int a, int b);

    // Fills a key pattern's "{0}" with the animal's upper-case name or a number.
    static std::string Format(const std::string& pattern, const std::string& value);
    static std::string Format(const std::string& pattern, Configs::ANIMAL_TYPE type) {
        return Format(pattern, Configs::ToString(type));
    }
    static std::string Format(const std::string& pattern, int value) {
        return Format(pattern, std::to_string(value));
    }

    // In-place shuffle: each element i swaps with one picked from i..count-1.
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        const int count = static_cast<int>(ts.size());
        for (int i = 0; i < count - 1; ++i) {
            const int j = Engine::Random::Range(i, count);
            std::swap(ts[i], ts[j]);
        }
    }

    // True when a UI ray cast from the pointer hits at least one element.
    static bool IsOverUI();
};
