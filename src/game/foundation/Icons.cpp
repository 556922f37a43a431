/*
 * Reads the icon recipes from content and turns them into sprites and UI images. Add asks Sprite,
 * Sprite asks Recipe, and Recipe looks in the set that Current fills on first use. Finished
 * sprites are kept in that same set. An unknown icon or a broken set ends in a log entry and an
 * empty result, which Add turns into an inactive object.
 */
#include "game/foundation/Icons.h"

#include <map>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/PictureGenerator.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Icons {

namespace {

struct IconSet {
    std::map<std::string, std::string> recipes;
    std::map<std::string, Engine::SpritePtr> sprites;  // by name and size
};

// By content file, so a test that moves the content root never sees another
// root's icons.
IconSet& Current() {
    static std::map<std::string, IconSet> sets;
    const std::string file = Engine::Resources::FileFor(CONTENT_PATH).string();
    auto [it, added] = sets.try_emplace(file);
    // The entry exists before the file is read, so a missing or broken file is tried and logged
    // once; later calls get the empty set.
    if (!added) return it->second;
    try {
        auto root = Engine::Resources::ReadContent(CONTENT_PATH);
        if (!root) {
            Engine::Log::Error("Icons: no icon set at " + file);
            return it->second;
        }
        for (const std::string& name : root->Keys()) it->second.recipes[name] = ReadRecipe((*root)[name]);
    } catch (const Engine::ContentError& error) {
        Engine::Log::Error(std::string("Icons: ") + error.what());
        // One bad recipe empties the whole set, so the recipes read before it do not linger as a
        // partial set.
        it->second.recipes.clear();
    }
    return it->second;
}

}  // namespace

std::string ReadRecipe(const Engine::ContentNode& node) {
    std::string recipe;
    if (node.IsArray()) {
        // A list of two shapes, a and b, becomes "shapes: a; b;".
        recipe = "shapes:";
        for (const Engine::ContentNode& shape : node.Elements())
            recipe.append(" ").append(shape.As<std::string>()).append(";");
    } else {
        recipe = node.As<std::string>();
    }
    // Drawn small once now, so a broken recipe is reported where it is written.
    std::vector<uint8_t> pixels;
    std::string error;
    if (!Engine::PictureGenerator::Raster(recipe, 12, 8, pixels, error)) node.Fail(error);
    return recipe;
}

std::string Recipe(const std::string& name) {
    IconSet& set = Current();
    auto it = set.recipes.find(name);
    if (it != set.recipes.end()) return it->second;
    // Shared by all sets, so a name is reported once per run however often it is asked for.
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        Engine::Log::Error("Icons: no icon \"" + name + "\" in " + CONTENT_PATH);
    return "";
}

Engine::SpritePtr Sprite(const std::string& name, glm::vec2 pixels) {
    const std::string recipe = Recipe(name);
    if (recipe.empty()) return nullptr;
    // A size of 63.6 by 5 becomes 64 by 8 and its key ends in "@64x8", so sizes that round alike
    // share one sprite.
    pixels = glm::max(glm::round(pixels), glm::vec2(8.0f));
    const std::string key = name + "@" + std::to_string(static_cast<int>(pixels.x)) + "x" +
                            std::to_string(static_cast<int>(pixels.y));
    // The lookup inserts a null entry on first use; filling it through the reference is what
    // stores the sprite for later calls.
    Engine::SpritePtr& sprite = Current().sprites[key];
    if (!sprite) {
        sprite = std::make_shared<Engine::Sprite>("Icon " + name, pixels);
        sprite->recipe = recipe;
    }
    return sprite;
}

Engine::Image* Add(Engine::Transform* parent, const std::string& name, glm::vec2 size, glm::vec4 color,
                   glm::vec2 position) {
    Engine::GameObject* go = Engine::UiFactory::Rect(parent, "Icon_" + name, {0.5f, 0.5f}, position, size);
    Engine::Image* image = Engine::UiFactory::AddImage(go, color);
    image->sprite = Sprite(name, size);
    image->preserveAspect = true;
    image->raycastTarget = false;
    if (!image->sprite) go->SetActive(false);  // no picture: nothing rather than a blank box
    return image;
}

}  // namespace Icons
