#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas that sorts the graphic
    int sortingOrder = 0;
};

// Turns the pointer into UI events. Every frame it takes the pointer from
// Input (mouse button 0 is the first touch; screen pixels, origin at the
// lower left), finds the topmost raycast-target graphic under it across the
// screen-space canvases (highest sorting order first, then the one drawn
// last in hierarchy order), skipping inactive objects, graphics under canvas
// groups that do not block raycasts and graphics clipped away by a
// RectMask2D, and sends press, release, click and drag events to the nearest
// handler at or above the hit.
class EventSystem : public Component {
public:
    float pixelDragThreshold = 10.0f;  // screen pixels the pointer moves before a drag begins

    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Every graphic under `screenPosition`, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPosition) const;
    // Whether the pointer is over a UI graphic (the game ignores such taps).
    bool IsPointerOverUI() const;

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go);

private:
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);

    Ref<GameObject> _press;  // took the press (down handler, else click handler)
    Ref<GameObject> _clickTarget;
    Ref<GameObject> _dragTarget;
    Ref<GameObject> _selected;
    PointerEventData _data;
    bool _isPointerDown = false;
    bool _isEligibleForClick = false;
};

}  // namespace Engine
