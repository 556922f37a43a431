#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class Object;
class RectTransform;
class Slider;
class Transform;

// Makes tweens. Each helper reads its start value when the tween starts
// (after its delay), is keyed by the component it animates and linked to
// that component's object, so deactivating or destroying the object ends it
// without completing. Durations are seconds; the default ease is out-quad.
class Tween {
public:
    // Generic tweens over a getter and a setter. Give them a target or a link
    // (SetTarget/SetLink) when the setter touches an object that may go away.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
    static TweenHandle To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                          glm::vec2 endValue, float duration);
    static TweenHandle To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          glm::vec3 endValue, float duration);
    static TweenHandle To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                          glm::vec4 endValue, float duration);

    // Transform: world and local position, one local axis, scale, rotation
    // (euler degrees, the short way round each axis).
    static TweenHandle DOMove(Transform* transform, glm::vec3 endValue, float duration);
    static TweenHandle DOMoveX(Transform* transform, float endValue, float duration);
    static TweenHandle DOMoveY(Transform* transform, float endValue, float duration);
    static TweenHandle DOMoveZ(Transform* transform, float endValue, float duration);
    static TweenHandle DOLocalMove(Transform* transform, glm::vec3 endValue, float duration);
    static TweenHandle DOLocalMoveX(Transform* transform, float endValue, float duration);
    static TweenHandle DOLocalMoveY(Transform* transform, float endValue, float duration);
    static TweenHandle DOLocalMoveZ(Transform* transform, float endValue, float duration);
    static TweenHandle DOScale(Transform* transform, glm::vec3 endValue, float duration);
    static TweenHandle DOScale(Transform* transform, float endValue, float duration);
    static TweenHandle DORotate(Transform* transform, glm::vec3 endEulerDegrees, float duration);
    static TweenHandle DOLocalRotate(Transform* transform, glm::vec3 endEulerDegrees, float duration);
    // Moves to `endValue` in `numJumps` arcs of `jumpPower` world units above
    // the straight line; the ease shapes the progress along the line.
    static TweenHandle DOJump(Transform* transform, glm::vec3 endValue, float jumpPower, int numJumps,
                              float duration);
    static TweenHandle DOLocalJump(Transform* transform, glm::vec3 endValue, float jumpPower, int numJumps,
                                   float duration);

    // UI.
    static TweenHandle DOFade(CanvasGroup* group, float endAlpha, float duration);
    static TweenHandle DOFade(Graphic* graphic, float endAlpha, float duration);
    static TweenHandle DOColor(Graphic* graphic, glm::vec4 endValue, float duration);
    static TweenHandle DOFillAmount(Image* image, float endValue, float duration);
    static TweenHandle DOValue(Slider* slider, float endValue, float duration);
    static TweenHandle DOAnchorPos(RectTransform* rect, glm::vec2 endValue, float duration);
    static TweenHandle DOAnchorPosX(RectTransform* rect, float endValue, float duration);
    static TweenHandle DOAnchorPosY(RectTransform* rect, float endValue, float duration);
    static TweenHandle DOSizeDelta(RectTransform* rect, glm::vec2 endValue, float duration);

    // A float property of a material ("_FillAmount"). Keyed by the material;
    // ends quietly if the material is released.
    static TweenHandle DOFloat(const MaterialPtr& material, const std::string& property, float endValue,
                               float duration);

    // An empty sequence, built with Append/Join/Insert before it starts.
    static Engine::Sequence Sequence();

    // Ends the tweens keyed by `target` (the component a helper animates, or
    // a SetTarget value) and, for a GameObject, every tween linked to it.
    // Returns how many ended.
    static int Kill(const Object* target, bool complete = false);
    // The same for a key that is not a scene object (a material).
    static int Kill(const void* key, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const void* key);
};

}  // namespace Engine
