/*
 * Works out the combined alpha, interaction and raycast state of an object by walking from it up
 * through its parents. The three queries share ForEachGroup() and differ only in what their
 * visitor gathers and whether it ends the walk early.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

namespace {
// Calls `visit` for each enabled group from `go` upwards until one ignores
// its parents or `visit` answers false.
template <class F>
void ForEachGroup(const GameObject* go, F&& visit) {
    std::vector<CanvasGroup*> groups;
    for (; go; go = go->parentObject()) {
        groups.clear();
        go->GetComponents(groups);
        bool stop = false;
        for (CanvasGroup* g : groups) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // The flag takes effect after this object's remaining groups are visited, so it cuts
            // off parents but not groups beside it.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    // The assignment is also the return value, so the first group that refuses ends the walk.
    ForEachGroup(go, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

}  // namespace Engine
