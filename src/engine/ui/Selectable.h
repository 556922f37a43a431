#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Graphic;

// The base of the widgets the player operates. It tracks whether it is
// pressed and gives the renderer the transition colour for its state
// (multiplied into the target graphic's colour).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class SelectionState { Normal, Pressed, Disabled };

    struct ColorBlock {
        glm::vec4 normalColor{1.0f};
        glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
        glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // seconds
    };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
    ColorBlock colors;

    void Awake() override;
    void OnDisable() override { _isPressed = false; }

    // Interactable itself and under canvas groups that allow interaction.
    bool IsInteractable() const;
    bool isPressed() const { return _isPressed; }
    SelectionState currentSelectionState() const;
    glm::vec4 CurrentTransitionColor() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    bool _isPressed = false;
};

}  // namespace Engine
