#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class GameObject;
class RectTransform;

// An on-screen stick that appears where the finger lands. The object it sits
// on is the touch zone (a graphic that takes the press); the background
// shows at the press point and the handle follows the finger within
// `handleRange` of the background's radius. Its input is the handle's offset
// over that range, at most 1 long, and zero inside `deadZone`. A hint object
// (a drawn hand) shows until the first press.
class FloatingJoystick : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    float deadZone = 0.1f;     // of the full range
    float handleRange = 1.0f;  // of the background's radius
    Ref<RectTransform> background;
    Ref<RectTransform> handle;  // a child of the background
    Ref<GameObject> hint;

    UIEvent<> onPress;
    UIEvent<glm::vec2> onDrag;  // the input after each move
    UIEvent<> onRelease;

    glm::vec2 Input() const { return _input; }
    bool IsHeld() const { return _held; }

    void Awake() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    void Release();
    float RadiusPixels() const;

    glm::vec2 _pressScreen{0.0f};
    glm::vec2 _input{0.0f};
    bool _held = false;
};

}  // namespace Engine
