/*
 * Creates tweens that take a value from where it is to an end value, and forwards kill and query
 * calls to the current TweenManager. Each value tween is a core with two closures: capture stores
 * the start, and apply, which needs that stored start, writes the value for an eased fraction.
 * Where a target is known, both test that it still exists before touching it and return false if
 * it does not. Component factories supply just a getter and a setter; rotations, jumps and
 * material properties handle the end, the path or the lifetime themselves.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/internal/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Engine {

namespace {

// A value tween: reads the start when it starts and writes
// start + (end - start) * eased each step. `alive` guards the target.
template <class T>
TweenHandle MakeTweener(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration,
                        std::function<bool()> alive, const Object* target) {
    // Both closures hold the same start through a shared pointer, so what capture stores is what
    // apply reads, even when the functions are copied. With start 2 and end 10, eased 0.5 writes 6
    // and an overshooting 1.1 writes 10.8. An empty alive means there is nothing to check.
    auto core = TweenManager::Current().Create(TweenCore::Kind::Tweener, duration);
    auto start = std::make_shared<T>();
    core->capture = [getter, alive, start] {
        if (alive && !alive()) return false;
        *start = getter();
        return true;
    };
    core->apply = [setter, alive, start, endValue](float eased) {
        if (alive && !alive()) return false;
        setter(*start + (endValue - *start) * eased);
        return true;
    };
    TweenHandle handle(core);
    if (target) handle.SetTarget(target);
    return handle;
}

// A tween of one component: keyed by it, linked to its object, and ended
// quietly if the component goes away.
template <class C, class T, class Get, class Set>
TweenHandle ComponentTween(C* component, T endValue, float duration, Get get, Set set) {
    // The getter and setter dereference the Ref without a test of their own; they rely on
    // MakeTweener calling alive first in both closures.
    Ref<C> ref(component);
    return MakeTweener<T>([ref, get] { return get(*ref.Get()); }, [ref, set](T v) { set(*ref.Get(), v); },
                          endValue, duration, [ref] { return static_cast<bool>(ref); }, component);
}

// The end angle nearest to the start, per axis, so a rotation takes the short way.
glm::vec3 ShortestEuler(glm::vec3 from, glm::vec3 to) {
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign and leaves less than a full turn, so one correction brings delta
        // into -180 to 180. From 350 to 10, the difference -340 becomes 20 and the result is 370,
        // not 10. Whole turns drop out: from 0 to 360 gives no movement.
        float delta = std::fmod(to[i] - from[i], 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        if (delta < -180.0f) delta += 360.0f;
        result[i] = from[i] + delta;
    }
    return result;
}

// Does not use MakeTweener because the end, too, is known only when the tween starts: capture must
// read the angles first and then pick the equivalent end nearest to them. Apply blends the three
// angles separately and writes them in the space they were read in.
TweenHandle RotateTween(Transform* transform, glm::vec3 endValue, float duration, bool local) {
    Ref<Transform> ref(transform);
    auto core = TweenManager::Current().Create(TweenCore::Kind::Tweener, duration);
    auto from = std::make_shared<glm::vec3>();
    auto to = std::make_shared<glm::vec3>();
    core->capture = [ref, from, to, endValue, local] {
        if (!ref) return false;
        *from = local ? ref->localEulerAngles() : ref->eulerAngles();
        *to = ShortestEuler(*from, endValue);
        return true;
    };
    core->apply = [ref, from, to, local](float eased) {
        if (!ref) return false;
        const glm::vec3 euler = *from + (*to - *from) * eased;
        if (local)
            ref->SetLocalEulerAngles(euler);
        else
            ref->SetEulerAngles(euler);
        return true;
    };
    return TweenHandle(core).SetTarget(transform);
}

// Moves in a straight line to the end value and adds the arcs on top in y. The easing drives both,
// so it also changes how long each jump lasts. A count below one is taken as one.
TweenHandle JumpTween(Transform* transform, glm::vec3 endValue, float jumpPower, int numJumps, float duration,
                      bool local) {
    Ref<Transform> ref(transform);
    const float jumps = static_cast<float>(std::max(numJumps, 1));
    auto core = TweenManager::Current().Create(TweenCore::Kind::Tweener, duration);
    auto start = std::make_shared<glm::vec3>();
    core->capture = [ref, start, local] {
        if (!ref) return false;
        *start = local ? ref->localPosition() : ref->position();
        return true;
    };
    core->apply = [ref, start, endValue, jumpPower, jumps, local](float eased) {
        if (!ref) return false;
        glm::vec3 p = *start + (endValue - *start) * eased;
        // One parabola per jump, peaking at jumpPower half-way through it.
        const float f = eased * jumps - std::floor(eased * jumps);
        // With two jumps, eased 0.25 gives f 0.5 and the full jumpPower, while eased 0.5 and 1
        // give f 0, so each jump comes back down to the straight line.
        p.y += jumpPower * 4.0f * f * (1.0f - f);
        if (local)
            ref->SetLocalPosition(p);
        else
            ref->SetPosition(p);
        return true;
    };
    return TweenHandle(core).SetTarget(transform);
}

}  // namespace

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                      float duration) {
    // None of the To overloads passes an alive test or a target: whatever the getter and setter
    // use must last as long as the tween, and a target has to be set on the returned handle if the
    // tween is to be found by one.
    return MakeTweener<float>(std::move(getter), std::move(setter), endValue, duration, nullptr, nullptr);
}
TweenHandle Tween::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                      glm::vec2 endValue, float duration) {
    return MakeTweener<glm::vec2>(std::move(getter), std::move(setter), endValue, duration, nullptr, nullptr);
}
TweenHandle Tween::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                      glm::vec3 endValue, float duration) {
    return MakeTweener<glm::vec3>(std::move(getter), std::move(setter), endValue, duration, nullptr, nullptr);
}
TweenHandle Tween::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                      glm::vec4 endValue, float duration) {
    return MakeTweener<glm::vec4>(std::move(getter), std::move(setter), endValue, duration, nullptr, nullptr);
}

TweenHandle Tween::DOMove(Transform* t, glm::vec3 endValue, float duration) {
    return ComponentTween(
        t, endValue, duration, [](Transform& x) { return x.position(); },
        [](Transform& x, glm::vec3 v) { x.SetPosition(v); });
}

namespace {
// Each step reads the position again and replaces one component, so X, Y and Z tweens can run
// together on one transform. From y 2 to 5, linear half-way writes 3.5 and leaves x and z as they
// are at that moment.
TweenHandle MoveAxis(Transform* t, int axis, float endValue, float duration, bool local) {
    return ComponentTween(
        t, endValue, duration,
        [axis, local](Transform& x) { return (local ? x.localPosition() : x.position())[axis]; },
        [axis, local](Transform& x, float v) {
            glm::vec3 p = local ? x.localPosition() : x.position();
            p[axis] = v;
            if (local)
                x.SetLocalPosition(p);
            else
                x.SetPosition(p);
        });
}
}  // namespace

TweenHandle Tween::DOMoveX(Transform* t, float endValue, float duration) {
    return MoveAxis(t, 0, endValue, duration, false);
}
TweenHandle Tween::DOMoveY(Transform* t, float endValue, float duration) {
    return MoveAxis(t, 1, endValue, duration, false);
}
TweenHandle Tween::DOMoveZ(Transform* t, float endValue, float duration) {
    return MoveAxis(t, 2, endValue, duration, false);
}

TweenHandle Tween::DOLocalMove(Transform* t, glm::vec3 endValue, float duration) {
    return ComponentTween(
        t, endValue, duration, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalPosition(v); });
}
TweenHandle Tween::DOLocalMoveX(Transform* t, float endValue, float duration) {
    return MoveAxis(t, 0, endValue, duration, true);
}
TweenHandle Tween::DOLocalMoveY(Transform* t, float endValue, float duration) {
    return MoveAxis(t, 1, endValue, duration, true);
}
TweenHandle Tween::DOLocalMoveZ(Transform* t, float endValue, float duration) {
    return MoveAxis(t, 2, endValue, duration, true);
}

TweenHandle Tween::DOScale(Transform* t, glm::vec3 endValue, float duration) {
    return ComponentTween(
        t, endValue, duration, [](Transform& x) { return x.localScale(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalScale(v); });
}
// Gives all three axes the same end, but each goes there from its own start: a scale of (1, 2, 1)
// going to 3 passes (2, 2.5, 2) half-way.
TweenHandle Tween::DOScale(Transform* t, float endValue, float duration) {
    return DOScale(t, glm::vec3(endValue), duration);
}

// The end is an orientation, not an amount to turn: going from 0 to 270 turns by -90.
TweenHandle Tween::DORotate(Transform* t, glm::vec3 endEulerDegrees, float duration) {
    return RotateTween(t, endEulerDegrees, duration, false);
}
TweenHandle Tween::DOLocalRotate(Transform* t, glm::vec3 endEulerDegrees, float duration) {
    return RotateTween(t, endEulerDegrees, duration, true);
}

// jumpPower is a height above the straight path, not above the start: from y 0 to 4 with one jump
// of 3, the half-way point is at 5.
TweenHandle Tween::DOJump(Transform* t, glm::vec3 endValue, float jumpPower, int numJumps, float duration) {
    return JumpTween(t, endValue, jumpPower, numJumps, duration, false);
}
TweenHandle Tween::DOLocalJump(Transform* t, glm::vec3 endValue, float jumpPower, int numJumps,
                               float duration) {
    return JumpTween(t, endValue, jumpPower, numJumps, duration, true);
}

TweenHandle Tween::DOFade(CanvasGroup* group, float endAlpha, float duration) {
    return ComponentTween(
        group, endAlpha, duration, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}
TweenHandle Tween::DOFade(Graphic* graphic, float endAlpha, float duration) {
    return ComponentTween(
        graphic, endAlpha, duration, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float v) { g.color.a = v; });
}
// Writes all four channels each step, so a DOFade running on the same graphic would compete with
// it for alpha. DOFade itself leaves red, green and blue alone.
TweenHandle Tween::DOColor(Graphic* graphic, glm::vec4 endValue, float duration) {
    return ComponentTween(
        graphic, endValue, duration, [](Graphic& g) { return g.color; },
        [](Graphic& g, glm::vec4 v) { g.color = v; });
}
TweenHandle Tween::DOFillAmount(Image* image, float endValue, float duration) {
    return ComponentTween(
        image, endValue, duration, [](Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
}
TweenHandle Tween::DOValue(Slider* slider, float endValue, float duration) {
    return ComponentTween(
        slider, endValue, duration, [](Slider& s) { return s.value(); },
        [](Slider& s, float v) { s.SetValue(v); });
}
TweenHandle Tween::DOAnchorPos(RectTransform* rect, glm::vec2 endValue, float duration) {
    return ComponentTween(
        rect, endValue, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); });
}
TweenHandle Tween::DOAnchorPosX(RectTransform* rect, float endValue, float duration) {
    return ComponentTween(
        rect, endValue, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) {
            // The other component is read fresh each step, so an X and a Y tween can run on one
            // rect together.
            r.SetAnchoredPosition({v, r.anchoredPosition().y});
        });
}
TweenHandle Tween::DOAnchorPosY(RectTransform* rect, float endValue, float duration) {
    return ComponentTween(
        rect, endValue, duration, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) {
            r.SetAnchoredPosition({r.anchoredPosition().x, v});
        });
}
TweenHandle Tween::DOSizeDelta(RectTransform* rect, glm::vec2 endValue, float duration) {
    return ComponentTween(
        rect, endValue, duration, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); });
}

TweenHandle Tween::DOFloat(const MaterialPtr& material, const std::string& property, float endValue,
                           float duration) {
    // The tween does not keep the material alive. Once its last owner lets go, the alive test
    // fails and the getter and setter, which use lock() without a test, are not called.
    std::weak_ptr<Material> weak = material;
    TweenHandle handle = MakeTweener<float>([weak, property] { return weak.lock()->GetFloat(property); },
                                            [weak, property](float v) { weak.lock()->SetFloat(property, v); },
                                            endValue, duration, [weak] { return !weak.expired(); }, nullptr);
    if (auto core = handle.Core()) core->SetTarget(material.get());
    return handle;
}

Engine::Sequence Tween::Sequence() {
    // Starts empty with a duration of 0. Inside Tween the name Sequence means this function, so
    // the class is written with its namespace.
    return Engine::Sequence(TweenManager::Current().Create(TweenCore::Kind::Sequence, 0.0));
}

int Tween::Kill(const Object* target, bool complete) {
    // A null object matches nothing and gives 0. An object is turned into a key by
    // TweenManager::Key, while the overload below passes its key on as it is.
    return target ? TweenManager::Current().Kill(TweenManager::Key(target), complete) : 0;
}
int Tween::Kill(const void* key, bool complete) { return TweenManager::Current().Kill(key, complete); }
int Tween::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
bool Tween::IsTweening(const Object* target) {
    return target && TweenManager::Current().IsTweening(TweenManager::Key(target));
}
bool Tween::IsTweening(const void* key) { return TweenManager::Current().IsTweening(key); }

}  // namespace Engine
