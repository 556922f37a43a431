/*
 * Shared helpers that turn numbers, animation states, level numbers and key patterns into text,
 * and that read or add integers within fixed limits. They keep no state of their own: the
 * vibration setting and the animal levels come from UserData on each call. FormatNumber picks the
 * unit and leaves the rounding to Scaled, while GetAnimalLevel builds its storage key with Format.
 */
#include "game/foundation/Utils.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/UserData.h"

void Utils::Vibrate() {
    if (!UserData::IsVibrate()) return;
    try {
        Engine::Platform::Get().Vibrate(100);
    } catch (const std::exception&) {
        Engine::Log::Dev("Devices not supported vibration");
    }
}

namespace {
// `magnitude` / `divisor`, rounded half away from zero to `decimals` places,
// trailing zeros dropped.
std::string Scaled(uint64_t magnitude, uint64_t divisor, int decimals) {
    uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // One step is the value of the last shown decimal, and adding half of it before dividing
    // rounds to nearest. For 1'250'000'000 at 3 decimals, unit is 1000, step 1'000'000 and rounded
    // 1250, which reads 1.25 once the zero is dropped.
    const uint64_t step = divisor / unit;
    const uint64_t rounded = (magnitude + step / 2) / step;
    std::string text = std::to_string(rounded / unit);
    // Adding unit keeps leading zeros: 1'050'000 at 2 decimals gives 105, so 5 + 100 becomes "05"
    // and the text 1.05.
    std::string fraction = std::to_string(rounded % unit + unit).substr(1);  // zero-padded
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}
}  // namespace

std::string Utils::FormatNumber(int64_t num) {
    const bool negative = num < 0;
    // Negated as unsigned, since the lowest int64_t has no positive counterpart and negating it
    // signed would overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    if (magnitude <= 999ull) return std::to_string(num);
    std::string text = negative ? "-" : "";
    if (magnitude > 999'999'999ull)
        text.append(Scaled(magnitude, 1'000'000'000ull, 3)).push_back('B');
    else if (magnitude > 999'999ull)
        text.append(Scaled(magnitude, 1'000'000ull, 2)).push_back('M');
    else
        text.append(Scaled(magnitude, 1'000ull, 1)).push_back('K');
    return text;
}

std::string Utils::GetAnimKey(Configs::ANIM_STATE state) {
    using Configs::ANIM_STATE;
    switch (state) {
        case ANIM_STATE::RUN:
            return "Run";
        case ANIM_STATE::CELEBRATION:
            return "Celeb";
        case ANIM_STATE::CLIMB:
            return "Climb";
        case ANIM_STATE::SWIM:
            return "Swim";
        case ANIM_STATE::SLIDE:
            return "Slide";
        case ANIM_STATE::FLY:
            return "Fly";
        default:
            return "Idle";
    }
}

std::string Utils::GetMapId(int index) {
    using Configs::LOOP_START;
    using Configs::TOTAL_LEVEL;
    if (index <= TOTAL_LEVEL) {
        std::string id = std::to_string(index);
        if (index <= 9) id.insert(id.begin(), '0');
        return id;
    }
    // With 60 maps looping from 11, level 61 gives 1 and so map 11, while level 110 gives 0 and so
    // map 60.
    const int r = (index - TOTAL_LEVEL) % (TOTAL_LEVEL - LOOP_START);
    return std::to_string(r > 0 ? r + LOOP_START : TOTAL_LEVEL);
}

int Utils::GetAnimalLevel(Configs::ANIMAL_TYPE type) {
    // A negative value can only come from a damaged store and heals to 0; a
    // level above the table's last reads as the last, as the zoo stores it.
    const int stored =
        UserData::ReadStoredInt(Format("Level_{0}", type), 0, 0, std::numeric_limits<int>::max());
    return std::min(stored, static_cast<int>(Configs::UPGRADE_STATS.size()) - 1);
}

int Utils::SaturatingAdd(int a, int b) {
    int sum;
    // Only operands of the same sign can overflow, so the sign of b tells which end was passed.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

std::string Utils::Format(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    // The search resumes behind the inserted text, so a value that itself holds "{0}" cannot loop
    // forever.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

bool Utils::IsOverUI() {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    return events && events->IsPointerOverUI();
}
