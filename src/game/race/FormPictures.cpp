#include "game/race/FormPictures.h"

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/race/BodyMaterialLink.h"
#include "game/race/ModelBase.h"
#include "game/race/SkinGroupSO.h"

namespace FormPictures {

namespace {

// From the front right and a little above: the side that shows each
// animal's outline (trunk, hump, ears, tail), the head to the right.
constexpr glm::vec3 VIEW_DIRECTION{-1.0f, -0.42f, -0.55f};
// Where a picture's model stands while it is drawn: far below anything the
// race or the zoo camera can see.
constexpr glm::vec3 STAGE{0.0f, -5000.0f, 0.0f};
// A locked form's picture: its outline in one flat dark colour.
constexpr glm::vec4 SILHOUETTE_COLOR{0.16f, 0.15f, 0.19f, 1.0f};

void CollectRenderers(Engine::GameObject& go, std::vector<Engine::MeshRenderer*>& out) {
    go.GetComponents(out);
    for (auto& child : go.children()) CollectRenderers(*child, out);
}

// Draws the form of `modelPath` in `body` (the skin's material), or as a
// silhouette.
std::function<bool(Engine::Sprite&)> FormDraw(std::string modelPath, Engine::MaterialPtr body,
                                              bool silhouette) {
    return [modelPath = std::move(modelPath), body = std::move(body), silhouette](Engine::Sprite& sprite) {
        const Engine::Prefab* prefab = Engine::Resources::LoadPrefab(modelPath);
        if (!prefab) return false;
        return RenderPrefab(
            sprite, *prefab,
            [&](Engine::GameObject& model) {
                auto* form = model.GetComponent<ModelBase>();
                if (form && form->_mesh && body) form->_mesh->sharedMaterial = body;
                if (auto* link = model.GetComponent<BodyMaterialLink>()) link->LateUpdate();
                if (silhouette) MakeSilhouette(model);
            },
            silhouette ? std::optional<glm::vec4>(SILHOUETTE_COLOR) : std::nullopt);
    };
}

}  // namespace

void MakeSilhouette(Engine::GameObject& root) {
    // The cel look the form pictures are drawn in, without the ink line that
    // would widen the outline: the silhouette's colour is filled in after.
    static const Engine::MaterialPtr dark = [] {
        auto m = std::make_shared<Engine::Material>("Silhouette");
        m->SetColor("_Color", SILHOUETTE_COLOR);
        m->SetCelLook(0.0f);
        return m;
    }();
    std::vector<Engine::MeshRenderer*> renderers;
    CollectRenderers(root, renderers);
    for (Engine::MeshRenderer* r : renderers) r->sharedMaterial = dark;
}

bool RenderPrefab(Engine::Sprite& sprite, const Engine::Prefab& prefab,
                  const std::function<void(Engine::GameObject&)>& prepare,
                  const std::optional<glm::vec4>& fill) {
    if (!Engine::SpriteAtlas::CanRenderObjects() || !Engine::World::CurrentOrNull()) return false;
    Engine::GameObject* model = Engine::Instantiate(prefab);
    model->transform()->SetPosition(STAGE);
    if (prepare) prepare(*model);
    const bool drawn = Engine::SpriteAtlas::RenderFitted(sprite, {model}, VIEW_DIRECTION, 20.0f, fill);
    model->SetActive(false);
    Engine::Destroy(model);
    return drawn;
}

void Attach(SkinGroupSO& group) {
    for (const SkinDataPtr& skin : group._skins) {
        for (size_t level = 0; level < skin->_previews.size() && level < skin->_materials.size(); ++level)
            skin->_previews[level]->draw = FormDraw(skin->ModelPath(), skin->_materials[level], false);
        if (skin->_unlockIcons.size() >= 2 && !skin->_materials.empty()) {
            skin->_unlockIcons[0]->draw = FormDraw(skin->ModelPath(), skin->_materials.front(), false);
            skin->_unlockIcons[1]->draw = FormDraw(skin->ModelPath(), nullptr, true);
        }
    }
}

}  // namespace FormPictures
