/*
 * Draws pictures into the preview sprites the group already holds. One temporary camera serves all
 * skins; each model is instantiated, framed by its collider height, drawn once per level with that
 * level's material, then destroyed. Skins whose prefab does not load are skipped and keep their
 * cards.
 */
#include "game/race/SkinPreviews.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "game/race/BodyMaterialLink.h"
#include "game/race/ModelBase.h"
#include "game/race/SkinGroupSO.h"

namespace SkinPreviews {

int Render(const SkinGroupSO& group) {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return 0;
    int rendered = 0;
    Engine::GameObject* cameraObject = Engine::GameObject::Create("PreviewCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = 30.0f;
    camera->backgroundColor = glm::vec4(0.0f);  // transparent around the form
    for (const SkinDataPtr& skin : group._skins) {
        const Engine::Prefab* prefab = Engine::Resources::LoadPrefab(skin->ModelPath());
        if (!prefab) continue;
        Engine::GameObject* model = Engine::Instantiate(*prefab);
        auto* form = model->GetComponent<ModelBase>();
        // Framed by the form's size: a three-quarter view from the front.
        const float height = form && form->ModelStats() ? form->ModelStats()->ColliderHeight() : 0.6f;
        const glm::vec3 focus{0.0f, height * 0.5f, 0.0f};
        // For a height of 0.6 the camera aims at 0.3 and stands 0.6 * 2.3 + 0.45 = 1.83 units
        // away. The fixed part keeps some distance for very small forms.
        const glm::vec3 eye = focus + glm::normalize(glm::vec3(0.7f, 0.45f, 1.0f)) * (height * 2.3f + 0.45f);
        cameraObject->transform()->SetPosition(eye);
        cameraObject->transform()->SetRotation(glm::quatLookAtLH(glm::normalize(focus - eye), glm::vec3(0, 1, 0)));
        for (size_t level = 0; level < skin->_previews.size(); ++level) {
            if (form && form->_mesh) form->_mesh->sharedMaterial = skin->GetMaterial(static_cast<int>(level));
            // Called by hand because no frame passes between the material change and the drawing,
            // so the link would not run by itself.
            if (auto* link = model->GetComponent<BodyMaterialLink>()) link->LateUpdate();
            if (Engine::SpriteAtlas::RenderObjects(*skin->_previews[level], *camera, {model}))
                ++rendered;
            else
                break;
        }
        model->SetActive(false);
        Engine::Destroy(model);
        // A renderer that does not draw (headless) draws none: keep the cards.
        if (rendered == 0) break;
    }
    cameraObject->SetActive(false);
    Engine::Destroy(cameraObject);
    return rendered;
}

}  // namespace SkinPreviews
