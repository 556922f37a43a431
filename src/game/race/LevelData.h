#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"

class TerrainInfo;

// The root of a level instance: the forms it offers, in button order, and the
// segment that holds the finish line, whose Z is the track length.
class LevelData : public Engine::Component {
public:
    const std::vector<Configs::ANIMAL_TYPE>& ListAnimal() const { return _listAnimal; }
    // World Z of the finish segment; 0 when the level names none.
    float MapLength() const;

    std::vector<Configs::ANIMAL_TYPE> _listAnimal;
    Engine::Ref<TerrainInfo> _finishLine;
};
