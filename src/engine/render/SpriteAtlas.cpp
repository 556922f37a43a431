/*
 * Gives sprites their pixels in the shared picture atlas by one of two routes: rendering scene
 * objects straight into a cell, or rasterising a recipe on the CPU and queueing the bytes for
 * upload. Both end by stamping the sprite's texture with the atlas generation and the cell's uv
 * rectangle, and Resolve compares that stamp to tell whether the pixels still exist. When no cell
 * can be had the call returns false, and the sprite can be tried again once BeginFrame has flushed
 * the atlas. Object pictures also need the renderer set beforehand; it is held as a bare pointer
 * and not owned.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <limits>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/PictureAtlas.h"

namespace Engine {

namespace {
Renderer* g_renderer = nullptr;

// Rounds to whole pixels and keeps at least one each way, so a size of 0.4 x 63.6 asks for a 1 x
// 64 cell.
glm::ivec2 PixelSize(const Sprite& sprite) {
    return glm::max(glm::ivec2(glm::round(sprite.size)), glm::ivec2(1));
}

// The cell a sprite holds in the current atlas, if it holds one of its size.
bool CurrentCell(const Sprite& sprite, glm::ivec4& cell) {
    if (!sprite.texture.IsValid() || sprite.texture.id != PictureAtlas::Get().generation()) return false;
    // The texture keeps its cell as fractions of the atlas; scaling and rounding recover the whole
    // pixels. A sprite resized since then fails the comparison below and needs a new cell.
    const glm::vec4 r = sprite.texture.uvRect * static_cast<float>(PictureAtlas::kSize);
    cell = glm::ivec4(glm::round(r));
    return glm::ivec2(cell.z, cell.w) == PixelSize(sprite);
}

bool Allocate(const Sprite& sprite, glm::ivec4& cell) {
    PictureAtlas& atlas = PictureAtlas::Get();
    // Read before the attempt, which may itself request the flush: only the sprite that turns the
    // request on logs it, not those refused while it is pending.
    const bool wasWaiting = atlas.IsFlushRequested();
    if (atlas.Allocate(PixelSize(sprite), cell)) return true;
    if (!wasWaiting && atlas.IsFlushRequested())
        Log::Dev("Sprite '" + sprite.name +
                 "': the picture atlas is full; it is flushed and its pictures made again");
    return false;
}

// Gathers renderers depth first into one list; an inactive object leaves out its whole subtree.
void CollectRenderers(GameObject* go, std::vector<MeshRenderer*>& out) {
    if (!go || !go->activeSelf()) return;
    go->GetComponents(out);
    for (auto& child : go->children()) CollectRenderers(child.get(), out);
}
}  // namespace

void SpriteAtlas::SetRenderer(Renderer* renderer) { g_renderer = renderer; }

bool SpriteAtlas::CanRenderObjects() { return g_renderer != nullptr; }

SpritePtr SpriteAtlas::CreateProcedural(std::string name, glm::vec2 size, std::string recipe) {
    auto sprite = std::make_shared<Sprite>(std::move(name), size);
    sprite->recipe = std::move(recipe);
    return sprite;
}

bool SpriteAtlas::RenderObjects(Sprite& sprite, const Camera& camera, const std::vector<GameObject*>& roots,
                                const std::optional<glm::vec4>& fill) {
    if (!g_renderer) return false;
    glm::ivec4 cell;
    // Redrawing a sprite reuses the cell it holds, so a picture refreshed often does not use up
    // the atlas.
    if (!CurrentCell(sprite, cell) && !Allocate(sprite, cell)) return false;
    if (!g_renderer->RenderToAtlas(cell, camera, roots, fill)) return false;
    // Stamped only after the draw succeeded, so a failed draw cannot make a stale sprite look
    // current.
    sprite.texture.id = PictureAtlas::Get().generation();
    sprite.texture.uvRect = PictureAtlas::UvRect(cell);
    return true;
}

bool SpriteAtlas::RenderFitted(Sprite& sprite, const std::vector<GameObject*>& roots, glm::vec3 viewDirection,
                               float fieldOfView, const std::optional<glm::vec4>& fill) {
    if (!g_renderer || !World::CurrentOrNull()) return false;
    std::vector<MeshRenderer*> renderers;
    for (GameObject* root : roots) CollectRenderers(root, renderers);
    // The camera's axes in the left-handed world: +z forward, +y up.
    const glm::vec3 forward = glm::normalize(viewDirection);
    // The view direction must not be vertical: its cross product with world up would have no
    // length to normalise.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    // Starts inside out so the first corner sets both ends. If no mesh counts, lo stays above hi,
    // which the test after the loop detects.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
        const glm::mat4 m = r->transform()->localToWorldMatrix();
        const glm::vec3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the maximum or minimum on each axis: i = 5 takes b.x, a.y, b.z.
            const glm::vec3 corner(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
            const glm::vec3 w(m * glm::vec4(corner, 1.0f));
            // Measured along the camera's axes rather than the world's, so x and y give the extent
            // on screen and z the depth.
            const glm::vec3 v(glm::dot(w, right), glm::dot(w, up), glm::dot(w, forward));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    if (lo.x > hi.x) return false;  // nothing to draw
    const float aspect = std::max(sprite.size.x, 1.0f) / std::max(sprite.size.y, 1.0f);
    // Half the picture's height at distance 1. With a 20 degree view this is about 0.176, so a box
    // 2 units high on a square picture needs 1 / 0.176 * 1.1, about 6.24 units.
    const float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec2 half = (glm::vec2(hi) - glm::vec2(lo)) * 0.5f;
    const glm::vec2 centre = (glm::vec2(hi) + glm::vec2(lo)) * 0.5f;
    // The nearest face of the box fits with a small margin; farther parts of
    // it look smaller.
    const float distance = std::max({half.x / (tanY * aspect), half.y / tanY, 1e-3f}) * 1.1f;
    GameObject* lens = GameObject::Create("PictureCamera");
    auto* camera = lens->AddComponent<Camera>();
    camera->SetEnabled(false);  // never the main camera
    camera->fieldOfView = fieldOfView;
    camera->nearClipPlane = distance * 0.05f;
    // The box spans from distance to distance plus its depth, so this leaves one more depth and a
    // unit behind it: distance 6.24 and depth 2 give 11.24.
    camera->farClipPlane = distance + (hi.z - lo.z) * 2.0f + 1.0f;
    camera->backgroundColor = glm::vec4(0.0f);
    // Turns view coordinates back into a world point, centred on the box and the chosen distance
    // in front of its nearest face.
    lens->transform()->SetPosition(right * centre.x + up * centre.y + forward * (lo.z - distance));
    lens->transform()->SetRotation(glm::quatLookAtLH(forward, up));
    const bool drawn = RenderObjects(sprite, *camera, roots, fill);
    lens->SetActive(false);
    Destroy(lens);
    return drawn;
}

bool SpriteAtlas::IsWaitingForSpace() { return PictureAtlas::Get().IsFlushRequested(); }

bool SpriteAtlas::BeginFrame() { return PictureAtlas::Get().FlushIfRequested(); }

bool SpriteAtlas::Resolve(Sprite& sprite) {
    PictureAtlas& atlas = PictureAtlas::Get();
    if (sprite.texture.IsValid() && sprite.texture.id == atlas.generation()) return true;
    // The draw function is not tried while a flush is pending; if it is skipped or fails, the
    // recipe is the fallback.
    if (sprite.draw && g_renderer && !atlas.IsFlushRequested() && sprite.draw(sprite)) return true;
    if (sprite.recipe.empty()) return false;
    static std::set<std::string> reported;
    const glm::ivec2 size = PixelSize(sprite);
    std::vector<uint8_t> rgba;
    std::string error;
    if (!PictureGenerator::Raster(sprite.recipe, size.x, size.y, rgba, error)) {
        // A bad recipe is rasterised again on each call, but logged once per name and recipe, so a
        // changed recipe is reported anew.
        if (reported.insert(sprite.name + "\n" + sprite.recipe).second)
            Log::Error("Sprite '" + sprite.name + "': " + error);
        return false;
    }
    glm::ivec4 cell;
    // Without a cell the finished pixels are dropped and made again on a later call.
    if (!Allocate(sprite, cell)) return false;
    atlas.QueueUpload(cell, std::move(rgba));
    sprite.texture.id = atlas.generation();
    sprite.texture.uvRect = PictureAtlas::UvRect(cell);
    return true;
}

}  // namespace Engine
