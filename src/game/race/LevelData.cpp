/*
 * Reads the track length live from the finish segment's transform, so nothing is cached here.
 */
#include "game/race/LevelData.h"

#include "engine/core/Transform.h"
#include "game/race/TerrainInfo.h"

float LevelData::MapLength() const {
    const TerrainInfo* finish = _finishLine.Get();
    return finish ? finish->transform()->position().z : 0.0f;
}
