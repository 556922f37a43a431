/*
 * Gives sprites their pixels in the picture atlas by two routes: a recipe rasterised on the CPU
 * and queued for upload, or objects drawn straight into a cell by the registered renderer. Both
 * routes stamp the sprite with the atlas generation. Resolve accepts existing pixels only while
 * that stamp matches, and otherwise makes them again from the recipe.
 */
#include "engine/render/SpriteAtlas.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {
Renderer* g_renderer = nullptr;

// Whole pixels, at least 1 x 1, so a size of 0.4 by 20.6 takes a cell of 1 by 21.
glm::ivec2 PixelSize(const Sprite& sprite) {
    return glm::max(glm::ivec2(glm::round(sprite.size)), glm::ivec2(1));
}
}  // namespace

void SpriteAtlas::SetRenderer(Renderer* renderer) { g_renderer = renderer; }

SpritePtr SpriteAtlas::CreateProcedural(std::string name, glm::vec2 size, std::string recipe) {
    auto sprite = std::make_shared<Sprite>(std::move(name), size);
    sprite->recipe = std::move(recipe);
    return sprite;
}

bool SpriteAtlas::RenderObjects(Sprite& sprite, const Camera& camera, const std::vector<GameObject*>& roots) {
    if (!g_renderer) return false;
    PictureAtlas& atlas = PictureAtlas::Get();
    glm::ivec4 cell;
    if (!atlas.Allocate(PixelSize(sprite), cell)) {
        Log::Error("Sprite '" + sprite.name + "': the picture atlas is full");
        return false;
    }
    if (!g_renderer->RenderToAtlas(cell, camera, roots)) return false;
    sprite.texture.id = atlas.generation();
    sprite.texture.uvRect = PictureAtlas::UvRect(cell);
    sprite.recipe.clear();  // rendered once; no recipe to remake it from
    return true;
}

bool SpriteAtlas::Resolve(Sprite& sprite) {
    PictureAtlas& atlas = PictureAtlas::Get();
    if (sprite.texture.IsValid() && sprite.texture.id == atlas.generation()) return true;
    if (sprite.recipe.empty()) return false;
    // Keeps a sprite that fails on each draw from filling the log. The key holds the recipe too,
    // so a new bad recipe under the same name is reported again.
    static std::set<std::string> reported;
    const glm::ivec2 size = PixelSize(sprite);
    std::vector<uint8_t> rgba;
    std::string error;
    if (!PictureGenerator::Raster(sprite.recipe, size.x, size.y, rgba, error)) {
        if (reported.insert(sprite.name + "\n" + sprite.recipe).second) Log::Error("Sprite '" + sprite.name + "': " + error);
        return false;
    }
    glm::ivec4 cell;
    if (!atlas.Allocate(size, cell)) {
        if (reported.insert(sprite.name + "\nfull").second) Log::Error("Sprite '" + sprite.name + "': the picture atlas is full");
        return false;
    }
    atlas.QueueUpload(cell, std::move(rgba));
    sprite.texture.id = atlas.generation();
    sprite.texture.uvRect = PictureAtlas::UvRect(cell);
    return true;
}

}  // namespace Engine
