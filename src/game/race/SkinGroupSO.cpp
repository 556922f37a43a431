#include "game/race/SkinGroupSO.h"

#include <cstdio>

#include "engine/resources/ContentNode.h"
#include "game/race/ContentReaders.h"

SkinDataPtr SkinGroupSO::GetSkins(Configs::ANIMAL_TYPE animal) const {
    if (_skins.empty()) return nullptr;
    const int index = static_cast<int>(animal);
    if (index >= 0 && index < static_cast<int>(_skins.size())) return _skins[static_cast<size_t>(index)];
    return _skins.front();
}

std::string SkinGroupSO::PathFor(int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "SkinData/Skins%02d", index);
    return buf;
}

std::shared_ptr<SkinGroupSO> SkinGroupSO::Read(const Engine::ContentNode& root) {
    RaceContent::ExpectOnly(root, {"name", "skins"});
    auto group = std::make_shared<SkinGroupSO>();
    group->_name = root.Get<std::string>("name");
    const Engine::ContentNode skins = root["skins"];
    skins.ExpectArray();
    if (skins.size() != static_cast<size_t>(Configs::ANIMAL_TYPE_COUNT))
        skins.Fail("a skin group holds one skin per animal type (" + std::to_string(Configs::ANIMAL_TYPE_COUNT) +
                   "), not " + std::to_string(skins.size()));
    for (size_t i = 0; i < skins.size(); ++i) {
        const Engine::ContentNode node = skins[i];
        RaceContent::ExpectOnly(node, {"animal", "name", "model", "materials", "unlockSound"});
        auto skin = std::make_shared<SkinDataSO>();
        skin->_animalType = node.Get<Configs::ANIMAL_TYPE>("animal");
        if (static_cast<size_t>(skin->_animalType) != i)
            node["animal"].Fail("skins are listed in animal type order: entry " + std::to_string(i) + " must be " +
                                Configs::ToString(static_cast<Configs::ANIMAL_TYPE>(i)));
        skin->_modelName = node.Get<std::string>("name");
        skin->_modelPath = node.Get<std::string>("model");
        const Engine::ContentNode materials = node["materials"];
        materials.ExpectArray();
        if (materials.size() == 0) materials.Fail("a skin needs a material for zoo level 0");
        for (size_t level = 0; level < materials.size(); ++level) {
            auto material = std::make_shared<Engine::Material>(group->_name + "/" +
                                                               Configs::ToString(skin->_animalType) + "/" +
                                                               std::to_string(level));
            material->SetColor("_Color", RaceContent::ReadColor(materials[level]));
            skin->_materials.push_back(std::move(material));
        }
        group->_skins.push_back(std::move(skin));
    }
    return group;
}
