#pragma once

#include <array>
#include <cstdint>
#include <string>

// The game's shared vocabulary: enumerations passed between subsystems and the
// tuning constants of the race, the level sequence and the meta-game. The
// numbers are stored and used as indices, and ANIMAL_TYPE's names appear in
// preference keys and analytics events, so both are part of the saved format.
namespace Configs {

enum class SCENE_INDEX : int32_t { LOAD = 0, MAIN = 1, ZOO = 2 };

enum class SPEED_TYPE : int32_t {
    NONE = 0,
    LAND = 1,
    WATER = 2,
    SNOW = 3,
    SAND = 4,
    WOOD = 5,
    CLIMB = 6,
    CLIFF = 7,
    SLOPE = 8,
};

enum class AIR_SPEED : int32_t { FORWARD = 0, UP = 1, FALL = 2 };

enum class BOOLEAN : int32_t { FALSE = 0, TRUE = 1 };

enum class SETTING_BUTTON : int32_t { MUSIC = 0, SOUND = 1, VIBRATE = 2 };

enum class ANIMAL_TYPE : int32_t {
    MONKEY = 0,
    HORSE = 1,
    FISH = 2,
    ELEPHANT = 3,
    CHEETAH = 4,
    EAGLE = 5,
    RABBIT = 6,
    SQUIRREL = 7,
    WOLF = 8,
    CAMEL = 9,
};
inline constexpr int ANIMAL_TYPE_COUNT = 10;

enum class ANIM_STATE : int32_t {
    IDLE = 0,
    RUN = 1,
    CELEBRATION = 2,
    CLIMB = 3,
    SWIM = 4,
    SLIDE = 5,
    FLY = 6
};

enum class SOUND_INDEX : int32_t {
    START = 0,
    WIN = 1,
    SPIN = 2,
    CLICK_ANIMAL = 3,
    CONFETI = 4,
    CLICK_BOOST = 5,
    LEVEL_UP = 6,
    BUTTON = 7,
    OBSTACLE_BLOCK = 8,
    OBSTACLE_DESTROY = 9,
    BUTTON_FEED = 10,
};
inline constexpr int SOUND_INDEX_COUNT = 11;

enum class EVEN_TYPE : int32_t {
    WIN = 0,
    RESET = 1,
    COIN_CHANGED = 2,
    AUDIO_CHANGED = 3,
    PET_TIME_CHANGED = 4,
    PET_CHANGED = 5,
};

// Upper-case names, as written into keys ("Level_{0}" -> "Level_HORSE").
// Values outside an enumeration give their decimal number.
std::string ToString(ANIMAL_TYPE value);
std::string ToString(SPEED_TYPE value);
std::string ToString(ANIM_STATE value);
std::string ToString(SCENE_INDEX value);
std::string ToString(SOUND_INDEX value);
std::string ToString(EVEN_TYPE value);
std::string ToString(SETTING_BUTTON value);
std::string ToString(AIR_SPEED value);
// Parses an upper-case name; false when it names no member.
bool TryParse(const std::string& name, ANIMAL_TYPE& out);
bool TryParse(const std::string& name, SPEED_TYPE& out);

// Times in seconds, distances in world units.
inline constexpr float ACCELERATION_TIME = 0.3f;
inline constexpr float TRANSFORM_DURATION = 0.25f;
inline constexpr float SPAM_DURATION = 0.4f;
inline constexpr float TELEPORT_THRESHOLD = 1.0f;
inline constexpr float BOOST_VALUE = 1.1f;
inline constexpr float BOT_INS_REACTION_BASE = 0.01f;
inline constexpr float BOT_INS_REACTION_MAX = 0.35f;
inline constexpr float LEVEL_STUCK_THRESHOLD = 90.0f;
inline constexpr int START_LEVEL = 1;
inline constexpr int TOTAL_LEVEL = 60;
inline constexpr int LOOP_START = 10;
inline constexpr int SPAM_SWITCH_THRESHOLD = 30;
inline constexpr int ZOO_ENABLE_THRESHOLD = 1000;
inline constexpr float BOOST_DURATION = 7.0f;

// Speed bonus in per cent by zoo level; the last index is the highest level.
inline constexpr std::array<float, 3> UPGRADE_STATS = {0.0f, 5.0f, 10.0f};

// Preference keys.
inline constexpr const char* CURRENT_LEVEL = "CurrentLevel";
inline constexpr const char* LAST_RATE_LEVEL = "LastRateLevel";
inline constexpr const char* IS_RATED = "IsRated";
inline constexpr const char* COIN = "Coin";
inline constexpr const char* IS_SOUND = "IsSound";
inline constexpr const char* IS_MUSIC = "IsMusic";
inline constexpr const char* IS_VIBRATE = "IsVibrate";
inline constexpr const char* IS_FIST_OPEN = "IsFirstOpen";
inline constexpr const char* RATE_BUFFER = "RateBuffer";
inline constexpr const char* IS_PLAYED = "IsPlayed";
inline constexpr const char* ENABLED_ZOO = "EnabledZoo";
inline constexpr const char* IS_SHOW_TUT_ZOO_1 = "IsShowTutZoo1";
inline constexpr const char* IS_SHOW_TUT_ZOO_2 = "IsShowTutZoo2";
inline constexpr const char* UNIQUE_STARTED_LEVEL = "UniqueStartedLevel";
inline constexpr const char* UNIQUE_COMPLETED_LEVEL = "UniqueCompletedLevel";
inline constexpr const char* IS_USED_BOOST = "IsUsedBoost";
inline constexpr const char* CACHE_PET_TIME = "CachePetTime";
inline constexpr const char* CURRENT_PET = "CurrentPet";
inline constexpr const char* CURRENT_SKIN = "CurrentSkin";
inline constexpr const char* IS_FIRST_SHOW_COLLAP = "isFirstShowCollap";

}  // namespace Configs
