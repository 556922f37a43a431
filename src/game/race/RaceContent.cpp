#include "game/race/RaceContent.h"

#include <filesystem>

#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"
#include "game/race/ContentReaders.h"
#include "game/race/FormModelBuilder.h"
#include "game/race/LevelBuilder.h"
#include "game/race/SkinGroupSO.h"
#include "game/race/FormPictures.h"

namespace RaceContent {

namespace {

constexpr const char* LEVEL_FOLDER = "Prefabs/Levels";

std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

AudioData ReadAudioData(const Engine::ContentNode& node) {
    ExpectOnly(node, {"transition", "land", "air", "water", "snow", "sand", "wood", "climb"});
    AudioData table;
    for (auto [key, clip] : {std::pair{"transition", &table.Transition}, std::pair{"land", &table.Land},
                             std::pair{"air", &table.Air}, std::pair{"water", &table.Water},
                             std::pair{"snow", &table.Snow}, std::pair{"sand", &table.Sand},
                             std::pair{"wood", &table.Wood}, std::pair{"climb", &table.Climb}})
        if (auto name = node.Find(key)) *clip = ReadClip(*name);
    return table;
}

std::optional<AudioData> DefaultAudio() {
    std::optional<Engine::ContentNode> table = Engine::Resources::ReadContent(DEFAULT_AUDIO);
    if (!table) return std::nullopt;
    return ReadAudioData(*table);
}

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
    if (auto audio = root.Find("audio")) data->_audioData = ReadAudioData(*audio);
    return data;
}

std::string LevelPath(const std::string& mapId) { return std::string(LEVEL_FOLDER) + "/Level" + mapId; }

LevelTemplate ReadLevel(const std::string& mapId) {
    const std::string path = LevelPath(mapId);
    const std::optional<Engine::ContentNode> root = Engine::Resources::ReadContent(path);
    if (!root) throw Engine::ContentError(Engine::Resources::FileFor(path).string(), 0, 0, "no such level map");
    return LevelTemplate::Read(*root, "Level" + mapId);
}

void Register() {
    using Engine::Resources;
    Resources::RegisterLoader<ModelDataSO>(ReadModelData);
    Resources::RegisterLoader<SkinGroupSO>([](const Engine::ContentNode& root) {
        std::shared_ptr<SkinGroupSO> group = SkinGroupSO::Read(root);
        FormPictures::Attach(*group);
        return group;
    });
    Resources::RegisterLoader<Engine::Prefab>(std::string(LEVEL_FOLDER) + "/", [](const Engine::ContentNode& root) {
        return std::make_shared<Engine::Prefab>(LevelBuilder::MakePrefab(LevelTemplate::Read(root, Stem(root.file()))));
    });
    Resources::RegisterLoader<Engine::Prefab>("Models/", [](const Engine::ContentNode& root) {
        ModelDescription description = ModelDescription::Read(root);
        ModelDataPtr stats = Resources::LoadChecked<ModelDataSO>(description.stats);
        if (!stats) root["stats"].Fail("no statistics at \"" + description.stats + "\"");
        return std::make_shared<Engine::Prefab>(
            FormModelBuilder::MakePrefab(Stem(root.file()), std::move(description), std::move(stats)));
    });
}

}  // namespace RaceContent
