#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/race/ModelDataSO.h"

namespace Engine {
class ContentNode;
class MeshRenderer;
class Transform;
}  // namespace Engine

// One primitive of a form model, in the model's local space (the model's
// origin is the base of the racer's capsule, +Z its forward).
struct ModelPart {
    std::string name;
    Engine::PrimitiveType shape = Engine::PrimitiveType::Cube;
    std::shared_ptr<const Engine::Mesh>
        loft;  // the part's own tube ("loft"), shared by every copy; else null
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};     // the primitive's local scale; primitives are unit sized
    glm::vec3 rotation{0.0f};  // Euler degrees
    bool isBody = false;       // coloured by the skin's material for the zoo level
    glm::vec4 color{1.0f};     // fixed colour of the other parts
    std::string motion;  // what the part does in the animation style: legA, legB, wing, tail, head, shape
    int on = -1;  // the earlier part it rides on ("on": eyes on the head, a tail tip on the tail); -1: none

    // Worked out once when read, for every copy built: the place in the
    // space of the part it rides on (else the model's), whether others ride
    // on it (then its shape is drawn by a child of its own, so the riders
    // keep their shapes when it scales) and the material of its fixed colour.
    glm::vec3 placePosition{0.0f};
    glm::quat placeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool carries = false;
    Engine::MaterialPtr look;  // null for body parts
};

// Reads a model's "parts" array: primitives and lofts, a part with
// "mirror" also giving its mirror image across x, a part with "on" riding
// on an earlier part (following its motion).
std::vector<ModelPart> ReadModelParts(const Engine::ContentNode& parts);

// How one form looks and behaves as a model: which variant drives it, its
// statistics, its parts and its animation style. Read from "Models/<NAME>".
struct ModelDescription {
    std::string variant;           // base, fish, tralalelo, eagle, squirrel, gusinni, human, ballerina
    std::string stats;             // resource path of the statistics, "ModelData/HORSE"
    bool ignoreCollision = false;  // the flier steers itself over every surface
    std::string animation;         // style name for the procedural animation
    glm::vec3 sensor{0.0f};        // sensor point of the flier and the gliders, model space
    glm::vec4 bodyColor{1.0f};     // the body's own colour until a skin material replaces it
    std::vector<ModelPart> parts;

    static const std::vector<std::string>& Variants();
    static ModelDescription Read(const Engine::ContentNode& root);
};

// Builds form model objects from their descriptions: the variant component
// with its statistics, an animator whose states follow the form's boolean
// parameters, the transform puff, the sensor point and the primitive parts.
// The drawing parts are plain MeshRenderers, so a headless run builds the
// same objects and simply never draws them.
class FormModelBuilder {
public:
    static Engine::Prefab MakePrefab(std::string name, ModelDescription description, ModelDataPtr stats);
    static void Fill(Engine::GameObject& root, const ModelDescription& description,
                     const ModelDataPtr& stats);
    struct BuiltPart {
        Engine::Transform* joint;  // what the part's motion turns; the parts riding on it follow
        Engine::MeshRenderer* renderer;
    };
    // One object per part under `parent` (or under the part it rides on),
    // drawn in the cel look; body parts take `body`. Returns each part's
    // joint and renderer, in order.
    static std::vector<BuiltPart> BuildParts(Engine::GameObject& parent, const std::vector<ModelPart>& parts,
                                             const Engine::MaterialPtr& body);
};
