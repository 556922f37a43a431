#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/control/PetData.h"

namespace Engine {
class ContentNode;
}

// The pet list, read from "Pets/PetData". Each pet's picture is a recipe
// made at start-up from the colours in the file.
class PetDataSO {
public:
    static constexpr const char* PATH = "Pets/PetData";

    const std::vector<PetData>& Data() const { return _data; }
    // The pet with this Index, or null.
    const PetData* Find(int index) const;

    // Reads the list; throws ContentError naming the field and where it is
    // when an entry is missing a value, repeats an index or does not count
    // its indices from 1.
    static std::shared_ptr<PetDataSO> FromContent(const Engine::ContentNode& node);
    // Registers the loader for PATH (idempotent) and loads the list.
    static std::shared_ptr<PetDataSO> Load();

    std::vector<PetData> _data;
};
