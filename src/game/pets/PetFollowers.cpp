#include "game/pets/PetFollowers.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/control/PetController.h"
#include "game/control/PetDataSO.h"
#include "game/foundation/Utils.h"
#include "game/race/ContentReaders.h"
#include "game/race/FormModelBuilder.h"
#include "game/race/FormPictures.h"
#include "game/race/SkinDataSO.h"

using Engine::GameObject;

namespace {

// A pet's own model ("Pets/Models/FOX"): parts as in the form models, the
// "body" parts in the pet's first colour.
struct PetModel {
    std::vector<ModelPart> parts;
};

std::shared_ptr<PetModel> ReadPetModel(const Engine::ContentNode& root) {
    RaceContent::ExpectOnly(root, {"parts"});
    auto model = std::make_shared<PetModel>();
    model->parts = ReadModelParts(root["parts"]);
    return model;
}

// What a pet's model is built from. Not the whole PetData: its picture's
// draw function holds the model, which must not hold the picture in turn.
struct PetLook {
    std::string name;
    glm::vec4 body{1.0f};
    std::string modelPath;
};

PetLook LookOf(const PetData& pet) { return {pet.Name, pet.Colors[0], pet.ModelPath}; }

// Read when the pet is first built, then cached; a missing or broken model
// is logged (naming the file and place) and builds nothing.
void BuildModel(GameObject& root, const PetLook& pet) {
    const std::shared_ptr<PetModel> model = Engine::Resources::Load<PetModel>(pet.modelPath);
    if (!model) return;
    auto body = std::make_shared<Engine::Material>(pet.name);
    body->SetColor("_Color", pet.body);
    body->SetCelLook(SkinDataSO::OUTLINE);
    FormModelBuilder::BuildParts(root, model->parts, body);
}

}  // namespace

namespace PetFollowers {

Engine::Prefab ModelPrefab(const PetData& pet) {
    return Engine::Prefab{"PetModel_" + std::to_string(pet.Index),
                          [look = LookOf(pet)](GameObject& root) { BuildModel(root, look); }};
}

void Register() {
    Engine::Resources::RegisterLoader<PetModel>(ReadPetModel);
    auto pets = PetDataSO::Load();
    if (!pets) return;
    for (const PetData& pet : pets->Data()) {
        Engine::Resources::RegisterPrefab(
            Utils::Format("Prefabs/Pets/Pet_{0}", pet.Index),
            Engine::Prefab{"Pet_" + std::to_string(pet.Index), [look = LookOf(pet)](GameObject& root) {
                               BuildModel(root, look);
                               root.AddComponent<PetController>();
                           }});
        if (pet.Preview)
            pet.Preview->draw = [model = ModelPrefab(pet)](Engine::Sprite& sprite) {
                return FormPictures::RenderPrefab(sprite, model);
            };
    }
}

}  // namespace PetFollowers
