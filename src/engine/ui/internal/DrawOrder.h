#pragma once

#include <vector>

namespace Engine {

class GameObject;

// Sibling indices from the root down, after the scene's rank (the active
// scene below the objects that survive loads): the order in which the UI
// hierarchy is drawn, so a later path is drawn on top and is hit first.
std::vector<int> DrawPath(const GameObject* go);

}  // namespace Engine
