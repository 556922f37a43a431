/*
 * Turns the pet list's content node into checked PetData entries and looks them up by index. Load
 * registers FromContent as the loader and then requests the list through the resource system. Bad
 * entries are reported through Fail on the node at fault, so the message points at the right
 * field.
 */
#include "game/control/PetDataSO.h"

#include <set>

#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/race/ContentReaders.h"

namespace {

constexpr float PREVIEW_SIZE = 150.0f;  // pixels of the list picture

}  // namespace

// The pointer refers into _data, so it holds while the list lives and _data is not changed.
const PetData* PetDataSO::Find(int index) const {
    for (const PetData& pet : _data)
        if (pet.Index == index) return &pet;
    return nullptr;
}

std::shared_ptr<PetDataSO> PetDataSO::FromContent(const Engine::ContentNode& node) {
    auto list = std::make_shared<PetDataSO>();
    // Serves two checks: repeats while reading, and gaps afterwards. Three pets numbered 1, 2 and
    // 4 pass the first but fail the second, because 3 is missing.
    std::set<int> seen;
    for (const Engine::ContentNode& entry : node["pets"].Elements()) {
        PetData pet;
        pet.Index = static_cast<int>(entry["index"].ExpectInteger(1, 1000));
        if (!seen.insert(pet.Index).second)
            entry["index"].Fail("pet index " + std::to_string(pet.Index) + " is used twice");
        pet.Name = entry.Get<std::string>("name");
        if (pet.Name.empty()) entry["name"].Fail("a pet needs a name");
        pet.LevelRequired = static_cast<int>(entry["levelRequired"].ExpectInteger(1, 100000));
        // Kept as text because the picture recipe below needs the strings, while ReadColor
        // supplies the numeric colours.
        const auto colors = entry.Get<std::vector<std::string>>("colors");
        // Guards the two fixed indexings that follow.
        if (colors.size() != 2) entry["colors"].Fail("expected two colours (top, bottom)");
        for (size_t c = 0; c < 2; ++c) pet.Colors[c] = RaceContent::ReadColor(entry["colors"][c]);
        pet.ModelPath = entry.Get<std::string>("model");
        if (pet.ModelPath.empty()) entry["model"].Fail("a pet needs a model of its own");
        const std::string recipe = "gradient(" + colors[0] + ", " + colors[1] + ", r=48)";
        pet.Preview =
            std::make_shared<Engine::Sprite>("Pet_" + std::to_string(pet.Index), glm::vec2(PREVIEW_SIZE));
        pet.Preview->recipe = recipe;
        list->_data.push_back(std::move(pet));
    }
    // Indices name the follower models and the saved keys: 1..n without gaps.
    for (size_t i = 0; i < list->_data.size(); ++i)
        if (!seen.count(static_cast<int>(i + 1)))
            node["pets"].Fail("pet indices must run from 1 to " + std::to_string(list->_data.size()) + "; " +
                              std::to_string(i + 1) + " is missing");
    return list;
}

std::shared_ptr<PetDataSO> PetDataSO::Load() {
    Engine::Resources::RegisterLoader<PetDataSO>(FromContent);
    return Engine::Resources::Load<PetDataSO>(PATH);
}
