#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/foundation/Configs.h"
#include "game/race/FormModelBuilder.h"

namespace Engine {
class ContentNode;
class GameObject;
class Transform;
}  // namespace Engine

// A model made of primitives that is not a racing form: the keeper, trees,
// fences' decorations, the banana, the gift box. The same part format as
// the form models ("Models/"); parts coloured "body" take `bodyColor`.
struct PropModel {
    std::string animation;  // the walking style of a model that walks (the keeper)
    glm::vec4 bodyColor{1.0f};
    std::vector<ModelPart> parts;

    static PropModel Read(const Engine::ContentNode& root);
    // Builds the parts under `parent` as mesh renderers, in a child named
    // "Visual" that is returned.
    Engine::GameObject* Build(Engine::Transform* parent) const;
};

// A prop placed in the zoo: model path, ground position (x, z), heading in
// degrees about the vertical and a uniform scale.
struct ZooPlacement {
    std::string model;
    glm::vec2 at{0.0f};
    float rotation = 0.0f;
    float scale = 1.0f;
};

// A flat coloured area of the ground (x, z centre and size).
struct ZooArea {
    glm::vec2 center{0.0f};
    glm::vec2 size{1.0f};
    glm::vec4 color{1.0f};
};

// One enclosure as authored: its animal, the name the panel shows, where its
// pen stands, the race level from which it is open and the coins to invest
// for each level-up.
struct ZooEnclosure {
    Configs::ANIMAL_TYPE animal = Configs::ANIMAL_TYPE::MONKEY;
    std::string name;
    glm::vec2 at{0.0f};
    int openLevel = 1;
    std::vector<int> thresholds;
    glm::vec4 floor{1.0f};
    float animalHeight = 0.0f;        // above the pen's floor (a swimmer over its pool)
    float animalScale = 1.0f;         // of its race size, so a big animal stands inside its fence
    std::vector<ZooPlacement> decor;  // relative to the pen's centre
};

// The zoo's layout, read from "Zoo/Zoo": ground, paths, the pens and their
// fences, the keeper's start, the gift box and the props. Distances in world
// units; the keeper walks 0.75 units a second.
struct ZooLayout {
    int skinGroup = 1;  // the skin group the zoo shows ("SkinData/SkinsNN")
    ZooArea ground;
    std::vector<ZooArea> paths;
    glm::vec2 penSize{1.6f, 1.5f};
    float gate = 0.7f;  // width of the opening towards the path
    float penFenceHeight = 0.3f;
    glm::vec4 penFenceColor{1.0f};
    glm::vec4 postColor{1.0f};
    float reach = 0.45f;        // how far in front of the gate the enclosure's volume starts
    float fenceHeight = 0.45f;  // the zoo's outer fence
    glm::vec4 fenceColor{1.0f};
    std::string keeperModel;
    glm::vec2 keeperStart{0.0f};
    glm::vec2 giftBox{0.0f};
    std::vector<ZooEnclosure> enclosures;
    std::vector<ZooPlacement> props;

    // Throws ContentError naming the field: unknown fields, an animal kept
    // twice, an empty or non-positive threshold list, a pen off the ground.
    static ZooLayout Read(const Engine::ContentNode& root);
};

namespace ZooContent {

inline constexpr const char* LAYOUT = "Zoo/Zoo";

// Installs the readers of ZooLayout and PropModel with Resources.
void Register();

}  // namespace ZooContent
