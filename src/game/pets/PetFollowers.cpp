#include "game/pets/PetFollowers.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/Utils.h"
#include "game/pets/PetController.h"
#include "game/pets/PetDataSO.h"
#include "game/race/FormPictures.h"

using Engine::GameObject;
using Engine::PrimitiveType;

namespace {

GameObject* Part(GameObject& root, const char* name, PrimitiveType type, glm::vec3 position, glm::vec3 scale,
                 const glm::vec4& color) {
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<Engine::MeshRenderer>()->Setup(type, color);
    return go;
}

// A round body, a head with two ears and a tail, about 0.5 units tall.
void BuildModel(GameObject& root, const PetData& pet) {
    const glm::vec4 body = pet.Colors[0];
    const glm::vec4 marks = pet.Colors[1];
    Part(root, "Body", PrimitiveType::Sphere, {0.0f, 0.18f, 0.0f}, {0.32f, 0.28f, 0.38f}, body);
    Part(root, "Head", PrimitiveType::Sphere, {0.0f, 0.38f, 0.16f}, {0.22f, 0.22f, 0.22f}, marks);
    Part(root, "EarL", PrimitiveType::Cone, {-0.07f, 0.52f, 0.16f}, {0.07f, 0.1f, 0.07f}, body);
    Part(root, "EarR", PrimitiveType::Cone, {0.07f, 0.52f, 0.16f}, {0.07f, 0.1f, 0.07f}, body);
    Part(root, "Tail", PrimitiveType::Capsule, {0.0f, 0.22f, -0.22f}, {0.06f, 0.12f, 0.06f}, marks);
}

}  // namespace

namespace PetFollowers {

Engine::Prefab ModelPrefab(const PetData& pet) {
    return Engine::Prefab{"PetModel_" + std::to_string(pet.Index), [pet](GameObject& root) { BuildModel(root, pet); }};
}

void Register() {
    auto pets = PetDataSO::Load();
    if (!pets) return;
    for (const PetData& pet : pets->Data()) {
        Engine::Resources::RegisterPrefab(Utils::Format("Prefabs/Pets/Pet_{0}", pet.Index),
                                          Engine::Prefab{"Pet_" + std::to_string(pet.Index), [pet](GameObject& root) {
                                                             BuildModel(root, pet);
                                                             root.AddComponent<PetController>();
                                                         }});
        if (pet.Preview)
            pet.Preview->draw = [model = ModelPrefab(pet)](Engine::Sprite& sprite) {
                return FormPictures::RenderPrefab(sprite, model);
            };
    }
}

}  // namespace PetFollowers
