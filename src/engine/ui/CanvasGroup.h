#pragma once

#include "engine/core/Component.h"

namespace Engine {

class GameObject;

// Fades, locks or hides from the pointer a whole subtree. Groups multiply
// down the hierarchy (alpha) or combine (interactable, blocksRaycasts: all
// must allow) up to a group that ignores its parents.
class CanvasGroup final : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);  // clamped to [0, 1]
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on `go` and above it.
    static float GroupAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);

private:
    float _alpha = 1.0f;
};

}  // namespace Engine
