#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"

namespace Engine {

// A timeline of tweens and callbacks that plays as one tween. Build it
// before it starts (it starts on the next tween step after creation):
//
//   Sequence s = Tween::Sequence();
//   s.Append(Tween::DOScale(panel, 0.0f, 0.3f).SetEase(Ease::InBack));
//   s.Join(Tween::DOFade(backdrop, 0.0f, 0.3f));
//   s.OnComplete([this] { gameObject()->SetActive(false); });
//
// The nested tweens belong to the sequence: they cannot be killed or paused
// on their own, and endless loops inside a sequence play once. A sequence's
// default ease is linear; a nested tween keeps its own ease and delay.
class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<TweenCore>& core) : TweenHandle(core) {}

    // Adds at the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // Starts together with the tween appended or inserted last.
    Sequence& Join(const TweenHandle& tween);
    // Starts at `atTime` seconds from the start of the sequence.
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    Sequence& SetEase(Ease ease) {
        TweenHandle::SetEase(ease);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        TweenHandle::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        TweenHandle::SetLoops(loops, loopType);
        return *this;
    }
    Sequence& SetUpdate(bool isIndependentUpdate) {
        TweenHandle::SetUpdate(isIndependentUpdate);
        return *this;
    }
    Sequence& SetTarget(const Object* target) {
        TweenHandle::SetTarget(target);
        return *this;
    }
    Sequence& SetLink(GameObject* go) {
        TweenHandle::SetLink(go);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        TweenHandle::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        TweenHandle::OnUpdate(std::move(callback));
        return *this;
    }

private:
    // Null (with a warning naming `operation`) when the sequence can no longer
    // be built: ended, or already playing.
    std::shared_ptr<TweenCore> Editable(const char* operation) const;
    bool Place(double atTime, const TweenHandle& tween, const char* operation);
};

}  // namespace Engine
