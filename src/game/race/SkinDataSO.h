#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "game/foundation/Configs.h"

#include "engine/audio/AudioClip.h"

namespace Engine {
class Sprite;
}

using SpritePtr = std::shared_ptr<Engine::Sprite>;

// The look of one animal in one skin group: its model, its body material and
// picture per zoo level, its unlock pictures and sound. Lookups past the end
// of a table give its last entry, so a skin with fewer levels than the zoo
// still has a look at every level.
class SkinDataSO {
public:
    // Ink line width of the characters' cel look (the forms in every skin,
    // the pets, the zoo's animals), in metres.
    static constexpr float OUTLINE = 0.011f;

    const std::string& ModelName() const { return _modelName; }
    const std::string& ModelPath() const { return _modelPath; }
    Configs::ANIMAL_TYPE AnimalType() const { return _animalType; }
    const Engine::AudioClipPtr& UnlockSound() const { return _unlockSound; }

    // For the animal's current zoo level, or for a given level.
    Engine::MaterialPtr GetMaterial() const;
    Engine::MaterialPtr GetMaterial(int level) const;
    SpritePtr GetPreview() const;
    SpritePtr GetPreview(int level) const;
    SpritePtr GetUnlockIcon(int index) const;

    // Authored values.
    std::string _modelName;
    std::string _modelPath;
    Configs::ANIMAL_TYPE _animalType = Configs::ANIMAL_TYPE::MONKEY;
    std::vector<Engine::MaterialPtr> _materials;
    std::vector<SpritePtr> _previews;
    std::vector<SpritePtr> _unlockIcons;
    Engine::AudioClipPtr _unlockSound;
};

using SkinDataPtr = std::shared_ptr<SkinDataSO>;
