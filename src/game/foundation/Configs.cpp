/*
 * Turns the shared enumerations' values into names and, for animals and speed types, names back
 * into values. Each table below is indexed by enumerator value, so its order must match its
 * enumeration. ToString and TryParse only pick the table and pass it to one of the two templates,
 * and since both directions share the tables, a name written by ToString parses back to the same
 * value.
 */
#include "game/foundation/Configs.h"

#include <iterator>

namespace Configs {

namespace {
template <class E, size_t N>
std::string NameOf(E value, const char* const (&names)[N]) {
    const auto i = static_cast<int32_t>(value);
    // With the ten animals, 9 gives "CAMEL", while 10 and -1 fall through and give "10" and "-1".
    if (i >= 0 && static_cast<size_t>(i) < N) return names[i];
    return std::to_string(i);
}
template <class E, size_t N>
bool ParseName(const std::string& name, E& out, const char* const (&names)[N]) {
    // The match is exact and case-sensitive. When nothing matches, `out` keeps the value the
    // caller gave it.
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

const char* const kAnimalNames[] = {"MONKEY", "HORSE",  "FISH",     "ELEPHANT", "CHEETAH",
                                    "EAGLE",  "RABBIT", "SQUIRREL", "WOLF",     "CAMEL"};
const char* const kSpeedNames[] = {"NONE", "LAND",  "WATER", "SNOW", "SAND",
                                   "WOOD", "CLIMB", "CLIFF", "SLOPE"};
const char* const kAnimNames[] = {"IDLE", "RUN", "CELEBRATION", "CLIMB", "SWIM", "SLIDE", "FLY"};
const char* const kSceneNames[] = {"LOAD", "MAIN", "ZOO"};
const char* const kSoundNames[] = {"START",       "WIN",      "SPIN",   "CLICK_ANIMAL",   "CONFETI",
                                   "CLICK_BOOST", "LEVEL_UP", "BUTTON", "OBSTACLE_BLOCK", "OBSTACLE_DESTROY",
                                   "BUTTON_FEED"};
const char* const kEventNames[] = {"WIN",        "RESET", "COIN_CHANGED", "AUDIO_CHANGED", "PET_TIME_CHANGED",
                                   "PET_CHANGED"};
const char* const kSettingNames[] = {"MUSIC", "SOUND", "VIBRATE"};
const char* const kAirNames[] = {"FORWARD", "UP", "FALL"};
// These checks compare counts, not order: a new animal or sound must also take the same position
// in its table as in the enumeration.
static_assert(std::size(kAnimalNames) == ANIMAL_TYPE_COUNT);
static_assert(std::size(kSoundNames) == SOUND_INDEX_COUNT);
}  // namespace

std::string ToString(ANIMAL_TYPE value) { return NameOf(value, kAnimalNames); }
std::string ToString(SPEED_TYPE value) { return NameOf(value, kSpeedNames); }
std::string ToString(ANIM_STATE value) { return NameOf(value, kAnimNames); }
std::string ToString(SCENE_INDEX value) { return NameOf(value, kSceneNames); }
std::string ToString(SOUND_INDEX value) { return NameOf(value, kSoundNames); }
std::string ToString(EVEN_TYPE value) { return NameOf(value, kEventNames); }
std::string ToString(SETTING_BUTTON value) { return NameOf(value, kSettingNames); }
std::string ToString(AIR_SPEED value) { return NameOf(value, kAirNames); }
bool TryParse(const std::string& name, ANIMAL_TYPE& out) { return ParseName(name, out, kAnimalNames); }
bool TryParse(const std::string& name, SPEED_TYPE& out) { return ParseName(name, out, kSpeedNames); }

}  // namespace Configs
