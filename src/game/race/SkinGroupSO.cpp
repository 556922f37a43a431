/*
 * Builds a skin group from its content node and finds skins in it by animal type. Read demands
 * exactly one skin per type, in type order, and that is what lets GetSkins use the type's value as
 * an index. For each zoo level it makes a material and a colour card, so both tables of a skin
 * have the same length.
 */
#include "game/race/SkinGroupSO.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Sprite.h"

#include "engine/resources/ContentNode.h"
#include "game/race/ContentReaders.h"

namespace {

constexpr float PICTURE_SIZE = 256.0f;  // pixels

std::string Hex(const glm::vec4& c) {
    char buf[16];
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, written 80. Values outside 0 to 1
    // are clamped first, so each channel fits two digits. Alpha is not written.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// A card in the form's colour for a zoo level: lit from the top, darker below.
SpritePtr Card(const std::string& name, const glm::vec4& color) {
    auto sprite = std::make_shared<Engine::Sprite>(name, glm::vec2(PICTURE_SIZE));
    // A channel of 0.8 becomes 0.92 at the top and 0.56 below. The cap at 1 matters for bright
    // colours, which 1.15 would push past it.
    sprite->recipe =
        "gradient(" + Hex(glm::min(color * 1.15f, glm::vec4(1.0f))) + ", " + Hex(color * 0.7f) + ", r=40)";
    return sprite;
}

}  // namespace

// Negative values fall back to the first skin too, and an empty group gives null.
SkinDataPtr SkinGroupSO::GetSkins(Configs::ANIMAL_TYPE animal) const {
    if (_skins.empty()) return nullptr;
    const int index = static_cast<int>(animal);
    if (index >= 0 && index < static_cast<int>(_skins.size())) return _skins[static_cast<size_t>(index)];
    return _skins.front();
}

std::string SkinGroupSO::PathFor(int index) {
    char buf[32];
    // Two digits are a minimum: 7 gives "Skins07" and 100 gives "Skins100".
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
        skins.Fail("a skin group holds one skin per animal type (" +
                   std::to_string(Configs::ANIMAL_TYPE_COUNT) + "), not " + std::to_string(skins.size()));
    for (size_t i = 0; i < skins.size(); ++i) {
        const Engine::ContentNode node = skins[i];
        RaceContent::ExpectOnly(node, {"animal", "name", "model", "materials", "unlockSound"});
        auto skin = std::make_shared<SkinDataSO>();
        skin->_animalType = node.Get<Configs::ANIMAL_TYPE>("animal");
        // Together with the count above, this rules out gaps and duplicates. A second entry whose
        // type has the value 2 fails, because its position is 1.
        if (static_cast<size_t>(skin->_animalType) != i)
            node["animal"].Fail("skins are listed in animal type order: entry " + std::to_string(i) +
                                " must be " + Configs::ToString(static_cast<Configs::ANIMAL_TYPE>(i)));
        skin->_modelName = node.Get<std::string>("name");
        skin->_modelPath = node.Get<std::string>("model");
        const Engine::ContentNode materials = node["materials"];
        materials.ExpectArray();
        // The unlock picture below takes the front material, so the list cannot be empty.
        if (materials.size() == 0) materials.Fail("a skin needs a material for zoo level 0");
        for (size_t level = 0; level < materials.size(); ++level) {
            auto material = std::make_shared<Engine::Material>(
                group->_name + "/" + Configs::ToString(skin->_animalType) + "/" + std::to_string(level));
            material->SetColor("_Color", RaceContent::ReadColor(materials[level]));
            material->SetCelLook(SkinDataSO::OUTLINE);
            // The card copies the material's name and colour, so it is made after SetColor and
            // before the material is moved away.
            skin->_previews.push_back(Card(material->name, material->color));
            skin->_materials.push_back(std::move(material));
        }
        // The unlock progress shows the form dark while locked, then in colour:
        // entry 0 is the picture in colour that fills in as the progress
        // grows, entry 1 the dark one it covers.
        const std::string unlock = group->_name + "/" + Configs::ToString(skin->_animalType) + "/unlock/";
        skin->_unlockIcons.push_back(Card(unlock + "0", skin->_materials.front()->color));
        skin->_unlockIcons.push_back(Card(unlock + "1", {0.25f, 0.25f, 0.28f, 1.0f}));
        if (auto sound = node.Find("unlockSound")) skin->_unlockSound = RaceContent::ReadClip(*sound);
        group->_skins.push_back(std::move(skin));
    }
    return group;
}
