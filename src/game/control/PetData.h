#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace Engine {
class Sprite;
}

// One pet of the pet list.
struct PetData {
    std::string Name;
    std::shared_ptr<Engine::Sprite> Preview;  // picture for the lists
    int LevelRequired = 1;                    // usable once CurrentLevel reaches it
    // Counted from 1; selects the follower model "Prefabs/Pets/Pet_{0}" and
    // the per-pet preference keys. 0 never names a pet.
    int Index = 0;
    // The pet's two colours (body, then head and markings), for its picture and its model.
    std::array<glm::vec4, 2> Colors{glm::vec4(1.0f), glm::vec4(1.0f)};
    // Resource path of the pet's model ("Pets/Models/FOX": parts as in the
    // form models, "body" parts in the first colour).
    std::string ModelPath;
};
