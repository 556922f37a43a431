/*
 * Works out a widget's state from its pressed flag and its interactability each time it is asked,
 * and turns that state into a colour. The pointer handlers only change the flag, so there is no
 * stored state to refresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // Disabled wins over a press that is still held.
    if (!IsInteractable()) return SelectionState::Disabled;
    return _isPressed ? SelectionState::Pressed : SelectionState::Normal;
}

glm::vec4 Selectable::CurrentTransitionColor() const {
    glm::vec4 c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _isPressed = true;
}

// Clears without checking interactability, so a press ends even if the widget was disabled
// meanwhile.
void Selectable::OnPointerUp(const PointerEventData&) { _isPressed = false; }

}  // namespace Engine
