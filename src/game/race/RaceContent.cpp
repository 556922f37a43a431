/*
 * Turns content files into the race's objects. Register hands Resources one loader for each kind
 * of content, and those loaders call the readers here or the builders for levels and forms. A form
 * model pulls in its statistics through Resources, so that load runs the ModelDataSO loader in
 * turn. ReadLevel takes a shorter path: it reads the file itself and returns the bare template,
 * with no prefab built.
 */
#include "game/race/RaceContent.h"

#include <filesystem>

#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"
#include "game/race/ContentReaders.h"
#include "game/race/FormModelBuilder.h"
#include "game/race/FormPictures.h"
#include "game/race/LevelBuilder.h"
#include "game/race/SkinGroupSO.h"

namespace RaceContent {

namespace {

constexpr const char* LEVEL_FOLDER = "Prefabs/Levels";

// Drops the folder and the last extension: "Prefabs/Levels/Level05.json" gives "Level05", which
// becomes the prefab's name.
std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

// Each key is paired with the address of the member it fills, and an absent key leaves that member
// as it was made. A new sound needs its key in both lists.
AudioData ReadAudioData(const Engine::ContentNode& node) {
    ExpectOnly(node, {"transition", "land", "air", "water", "snow", "sand", "wood", "climb"});
    AudioData table;
    for (auto [key, clip] :
         {std::pair{"transition", &table.Transition}, std::pair{"land", &table.Land},
          std::pair{"air", &table.Air}, std::pair{"water", &table.Water}, std::pair{"snow", &table.Snow},
          std::pair{"sand", &table.Sand}, std::pair{"wood", &table.Wood}, std::pair{"climb", &table.Climb}})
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
    using S = ModelDataSO;
    data->_mass = root.GetFloat("mass", 0.0f, S::MAX_MASS);
    // The range given to GetFloat includes 0, so a mass of exactly 0 gets through it and has to be
    // refused here. The radius is handled the same way below.
    if (data->_mass <= 0.0f) root["mass"].Fail("mass must be above 0");
    data->_colliderRadius = root.GetFloat("colliderRadius", 0.0f, S::MAX_RADIUS);
    data->_colliderHeight = root.GetFloat("colliderHeight", 0.0f, S::MAX_HEIGHT);
    if (data->_colliderRadius <= 0.0f) root["colliderRadius"].Fail("the capsule radius must be above 0");
    // A capsule's two round ends alone take up twice the radius. With a radius of 0.5, a height of
    // 1.0 is just enough and 0.9 is refused.
    if (data->_colliderHeight < 2.0f * data->_colliderRadius)
        root["colliderHeight"].Fail("the capsule must be at least twice its radius tall");
    // A vector whose every component lies from `min` to `max`.
    auto vector = [](const Engine::ContentNode& node, float min, float max) {
        node.ExpectArray(3);
        return glm::vec3(node[0].ExpectFloat(min, max), node[1].ExpectFloat(min, max),
                         node[2].ExpectFloat(min, max));
    };
    // Position and size are optional, and without them the defaults of ModelDataSO stand. A size
    // component may be 0 but not negative, while an offset may go either way.
    if (auto position = root.Find("modelPosition"))
        data->_modelPosition = vector(*position, -S::MAX_OFFSET, S::MAX_OFFSET);
    if (auto size = root.Find("modelSize")) data->_modelSize = vector(*size, 0.0f, S::MAX_SCALE);
    data->_triggerObstacle = root.Optional<bool>("triggerObstacle", false);
    // A table of {"land": 5} gives 5 on land and 0 on the other five surfaces. With no table at
    // all, the defaults of ModelDataSO stay.
    if (auto speed = root.Find("speed")) {
        ExpectOnly(*speed, {"land", "water", "snow", "sand", "wood", "climb"});
        struct Field {
            const char* key;
            float ModelDataSO::*value;
        };
        // 0 means the form cannot use the surface.
        for (const Field& f :
             {Field{"land", &ModelDataSO::_speedLand}, Field{"water", &ModelDataSO::_speedWater},
              Field{"snow", &ModelDataSO::_speedSnow}, Field{"sand", &ModelDataSO::_speedSand},
              Field{"wood", &ModelDataSO::_speedWood}, Field{"climb", &ModelDataSO::_speedClimb}})
            (*data).*f.value = speed->OptionalFloat(f.key, 0.0f, 0.0f, S::MAX_SPEED);
    }
    // A vector rather than one number, and its components may be negative, hence the range on both
    // sides of 0.
    data->_speedAir = vector(root["air"], -S::MAX_SPEED, S::MAX_SPEED);
    if (auto audio = root.Find("audio")) data->_audioData = ReadAudioData(*audio);
    return data;
}

std::string LevelPath(const std::string& mapId) { return std::string(LEVEL_FOLDER) + "/Level" + mapId; }

LevelTemplate ReadLevel(const std::string& mapId) {
    const std::string path = LevelPath(mapId);
    const std::optional<Engine::ContentNode> root = Engine::Resources::ReadContent(path);
    // A missing file has no position to report, so the error carries 0 and 0 with the path where
    // the file was looked for.
    if (!root)
        throw Engine::ContentError(Engine::Resources::FileFor(path).string(), 0, 0, "no such level map");
    // For "05" the name is "Level05", the same one the prefab loader gets from the file's stem.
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
    // This loader and the one for models both produce a Prefab, so the folder at the start of the
    // path decides which of them applies.
    Resources::RegisterLoader<Engine::Prefab>(
        std::string(LEVEL_FOLDER) + "/", [](const Engine::ContentNode& root) {
            return std::make_shared<Engine::Prefab>(
                LevelBuilder::MakePrefab(LevelTemplate::Read(root, Stem(root.file()))));
        });
    Resources::RegisterLoader<Engine::Prefab>("Models/", [](const Engine::ContentNode& root) {
        ModelDescription description = ModelDescription::Read(root);
        // The statistics are loaded before the description is moved into the builder, since the
        // path is read from it. If nothing is found, the failure is reported on the model file's
        // "stats" field.
        ModelDataPtr stats = Resources::LoadChecked<ModelDataSO>(description.stats);
        if (!stats) root["stats"].Fail("no statistics at \"" + description.stats + "\"");
        return std::make_shared<Engine::Prefab>(
            FormModelBuilder::MakePrefab(Stem(root.file()), std::move(description), std::move(stats)));
    });
}

}  // namespace RaceContent
