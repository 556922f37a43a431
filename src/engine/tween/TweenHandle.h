#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Engine {

class GameObject;
class Object;
class TweenCore;

// A weak handle to a running tween. It reads empty (IsActive() false) once
// the tween has completed or been killed, and every call on an empty handle
// does nothing, so game code may keep one across frames safely.
//
// The setters chain: Tween::DOMove(t, p, 0.3f).SetEase(Ease::OutBack).OnComplete(cb).
// Settings that shape the timeline (delay, loops, ease, clock) only take
// effect before the tween starts.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<TweenCore>& core) : _core(core) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops: how many times the tween plays; -1 for ever.
    TweenHandle& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // true: runs on real (unscaled) time, so it plays while the game is paused.
    TweenHandle& SetUpdate(bool isIndependentUpdate);
    // Kill(target) finds the tween by `target`; a GameObject (or a component's
    // object) also links the tween's life to it.
    TweenHandle& SetTarget(const Object* target);
    // Deactivating or destroying `go` kills the tween without completing it.
    TweenHandle& SetLink(GameObject* go);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);

    // Ends the tween; with `complete` it first jumps to its end value and runs
    // OnComplete. Safe from inside the tween's own callbacks.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds; with loops included, -1 for endless loops.
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;  // seconds since it began, delay included

    explicit operator bool() const { return IsActive(); }

    // The live tween behind the handle, or null; for the tween system.
    std::shared_ptr<TweenCore> Core() const;

protected:
    std::weak_ptr<TweenCore> _core;
};

}  // namespace Engine
