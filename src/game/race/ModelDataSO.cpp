#include "game/race/ModelDataSO.h"

#include <algorithm>

using Configs::AIR_SPEED;
using Configs::SPEED_TYPE;

float ModelDataSO::GetGroundSpeed(SPEED_TYPE type) const {
    // The flier never touches the ground: whatever lies below, it moves at its
    // forward air speed, which is also what the bots compare.
    if (_type == Configs::ANIMAL_TYPE::EAGLE) return _speedAir.x;
    switch (type) {
        case SPEED_TYPE::LAND:
            return _speedLand;
        case SPEED_TYPE::WATER:
            return _speedWater;
        case SPEED_TYPE::SNOW:
            return _speedSnow;
        case SPEED_TYPE::SAND:
            return _speedSand;
        case SPEED_TYPE::WOOD:
            return _speedWood;
        case SPEED_TYPE::CLIMB:
            return _speedClimb;
        case SPEED_TYPE::SLOPE:
            return std::min(_speedLand, SLOPE_SPEED_CAP);
        default:
            return 0.0f;
    }
}

float ModelDataSO::GetAirSpeed(AIR_SPEED type) const {
    switch (type) {
        case AIR_SPEED::FALL:
            return _speedAir.z;
        case AIR_SPEED::UP:
            return _speedAir.y;
        default:
            return _speedAir.x;
    }
}
