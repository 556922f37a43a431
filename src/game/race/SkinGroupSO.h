#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/race/SkinDataSO.h"

namespace Engine {
class ContentNode;
}

// One selectable skin group ("mode"): a skin per animal type, indexed by the
// type's value. Loaded from "SkinData/SkinsNN".
class SkinGroupSO {
public:
    // The animal's skin; the first skin for a value past the table.
    SkinDataPtr GetSkins(Configs::ANIMAL_TYPE animal) const;

    const std::string& Name() const { return _name; }

    // Reads a group file: {"name": ..., "skins": [one per animal, in type
    // order]}. Throws ContentError naming the offending field.
    static std::shared_ptr<SkinGroupSO> Read(const Engine::ContentNode& root);
    // The resource path of a group index: 1 -> "SkinData/Skins01".
    static std::string PathFor(int index);

    std::string _name;
    std::vector<SkinDataPtr> _skins;
};
