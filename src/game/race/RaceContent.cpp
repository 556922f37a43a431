#include "game/race/RaceContent.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/race/ContentReaders.h"
#include "game/race/LevelBuilder.h"
#include "game/race/SkinGroupSO.h"

namespace RaceContent {

namespace {

constexpr const char* LEVEL_FOLDER = "Prefabs/Levels";

// Reads and builds one level file when the race director first asks for it.
// Broken content is logged with its position and yields no prefab.
std::shared_ptr<Engine::Prefab> LoadLevel(const std::string& path) {
    try {
        std::optional<Engine::ContentNode> root = Engine::Resources::ReadContent(path);
        if (!root) return nullptr;
        const std::string name = path.substr(path.find_last_of('/') + 1);
        return std::make_shared<Engine::Prefab>(LevelBuilder::MakePrefab(LevelTemplate::Read(*root, name)));
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<ModelDataSO> ReadModelData(const Engine::ContentNode& root) {
    ExpectOnly(root, {"type", "mass", "colliderRadius", "colliderHeight", "modelPosition", "modelSize",
                      "triggerObstacle", "speed", "air", "audio"});
    auto data = std::make_shared<ModelDataSO>();
    data->_type = root.Get<Configs::ANIMAL_TYPE>("type");
    data->_mass = root.Get<float>("mass");
    if (data->_mass <= 0.0f) root["mass"].Fail("mass must be above 0");
    data->_colliderRadius = root.Get<float>("colliderRadius");
    data->_colliderHeight = root.Get<float>("colliderHeight");
    if (data->_colliderRadius <= 0.0f) root["colliderRadius"].Fail("the capsule radius must be above 0");
    if (data->_colliderHeight < 2.0f * data->_colliderRadius)
        root["colliderHeight"].Fail("the capsule must be at least twice its radius tall");
    data->_modelPosition = root.Optional<glm::vec3>("modelPosition", glm::vec3(0.0f));
    data->_modelSize = root.Optional<glm::vec3>("modelSize", glm::vec3(1.0f));
    data->_triggerObstacle = root.Optional<bool>("triggerObstacle", false);
    if (auto speed = root.Find("speed")) {
        ExpectOnly(*speed, {"land", "water", "snow", "sand", "wood", "climb"});
        struct Field {
            const char* key;
            float ModelDataSO::*value;
        };
        for (const Field& f : {Field{"land", &ModelDataSO::_speedLand}, Field{"water", &ModelDataSO::_speedWater},
                               Field{"snow", &ModelDataSO::_speedSnow}, Field{"sand", &ModelDataSO::_speedSand},
                               Field{"wood", &ModelDataSO::_speedWood}, Field{"climb", &ModelDataSO::_speedClimb}}) {
            (*data).*f.value = speed->Optional<float>(f.key, 0.0f);
            if ((*data).*f.value < 0.0f) (*speed)[f.key].Fail("a speed is 0 (cannot use the surface) or above");
        }
    }
    data->_speedAir = root.Get<glm::vec3>("air");
    if (auto audio = root.Find("audio"))
        ExpectOnly(*audio, {"transition", "land", "air", "water", "snow", "sand", "wood", "climb"});
    return data;
}

std::string LevelPath(const std::string& mapId) { return std::string(LEVEL_FOLDER) + "/Level" + mapId; }

void Register() {
    Engine::Resources::RegisterLoader<ModelDataSO>(ReadModelData);
    Engine::Resources::RegisterLoader<SkinGroupSO>(SkinGroupSO::Read);

    std::error_code ec;
    const std::filesystem::path folder = Engine::Resources::ContentRoot() / LEVEL_FOLDER;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = std::string(LEVEL_FOLDER) + "/" + entry.path().stem().string();
        Engine::Resources::Register<Engine::Prefab>(path, [path] { return LoadLevel(path); });
    }
}

}  // namespace RaceContent
