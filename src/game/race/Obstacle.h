#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/Configs.h"

// A blocking piece on the track. It names the animals that get past it (the
// bots and the assistant take the first one they carry) and tells the player
// with a sound when the current form cannot.
class Obstacle : public Engine::Component {
public:
    const std::vector<Configs::ANIMAL_TYPE>& ListSuitableAnimal() const { return _listSuitableAnimal; }

    void OnCollisionEnter(const Engine::Collision& collision) override;

    std::vector<Configs::ANIMAL_TYPE> _listSuitableAnimal;
    bool _isEnableSFX = true;
};
