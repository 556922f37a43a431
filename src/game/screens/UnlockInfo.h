#pragma once

#include "game/foundation/Configs.h"

// A level range over which the results unlock an animal, both ends included.
struct UnlockInfo {
    Configs::ANIMAL_TYPE AnimalType = Configs::ANIMAL_TYPE::MONKEY;
    int StartLevel = 1;
    int EndLevel = 1;
};
