/*
 * Climbs from the object to its root, then reverses the collected indices so that paths compare
 * from the root down.
 */
#include "engine/ui/internal/DrawOrder.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

std::vector<int> DrawPath(const GameObject* go) {
    std::vector<int> path;
    const GameObject* root = go;
    for (; go; go = go->parentObject()) {
        path.push_back(go->transform()->GetSiblingIndex());
        root = go;
    }
    World* world = World::CurrentOrNull();
    // Pushed last so that the reversal puts it first; a null object gives just {1}.
    path.push_back(world && root && root->scene() == world->activeScene() ? 0 : 1);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace Engine
