#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/race/LevelTemplate.h"
#include "game/race/ModelDataSO.h"

namespace Engine {
class ContentNode;
}

// The race's content: animal statistics ("ModelData/HORSE"), form models
// ("Models/HORSE"), skin groups ("SkinData/Skins01") and level templates
// ("Prefabs/Levels/Level01"), read from the JSON files under the content
// root. Register() installs their loaders and prefab builders with Resources
// once at start-up (and in tests after Resources::Reset()).
namespace RaceContent {

void Register();

// Reads a statistics file. Throws ContentError naming the offending field.
std::shared_ptr<ModelDataSO> ReadModelData(const Engine::ContentNode& root);

// A sound table: {"land": "surface_land", ...}, clips by name; the keys are
// transition, land, air, water, snow, sand, wood and climb, each optional.
AudioData ReadAudioData(const Engine::ContentNode& node);

// The race's default surface loops ("Audio/SurfaceLoops"), for forms that
// have none of their own; nullopt when the file is missing. Throws
// ContentError for a broken table.
inline constexpr const char* DEFAULT_AUDIO = "Audio/SurfaceLoops";
std::optional<AudioData> DefaultAudio();

// The resource path of a level's map: "05" -> "Prefabs/Levels/Level05".
std::string LevelPath(const std::string& mapId);
// The template of a level's map, read and validated. Throws ContentError for a
// broken or missing file.
LevelTemplate ReadLevel(const std::string& mapId);

}  // namespace RaceContent
