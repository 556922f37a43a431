#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Engine {

class GameObject;
class TweenManager;

// The state and timeline of one tween or sequence. The TweenManager owns the
// running ones; game code reaches them only through TweenHandle, which reads
// empty once the tween has ended, so nothing ever dangles.
class TweenCore {
public:
    enum class Kind { Tweener, Sequence };

    explicit TweenCore(Kind kind) : kind(kind) {}

    // One element of a sequence's timeline: a nested tween or a callback.
    struct Item {
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double at = 0.0;  // seconds from the start of the sequence
    };

    const Kind kind;

    // Settings (seconds; loops -1 means for ever).
    double duration = 0.0;
    double delay = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    bool isRealTime = false;
    bool isPaused = false;

    // What the tween is for: `target` is the key Kill(target) matches, `link`
    // the object whose deactivation or destruction kills the tween. Set
    // through SetTarget and SetLink, which tell the manager the keys.
    const void* target = nullptr;
    Ref<GameObject> link;
    const void* linkKey = nullptr;  // the link's key, so a search by key needs no cast per tween
    bool hasLink = false;
    TweenManager* manager = nullptr;  // the one that made it
    void SetTarget(const void* key);
    void SetLink(GameObject* go);

    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Value tweens: `capture` reads the start value when the tween starts,
    // `apply` writes the value for an eased fraction. Both answer false when
    // their target is gone, which ends the tween quietly.
    std::function<bool()> capture;
    std::function<bool(float)> apply;

    // Sequences.
    std::vector<Item> items;
    double lastAppendAt = 0.0;

    // Run-time state.
    double elapsed = 0.0;  // including the delay
    bool isStarted = false;
    bool isCompleted = false;
    bool isKilled = false;
    bool isNested = false;
    bool isCompleting = false;

    bool IsInfinite() const { return loops < 0; }
    // Delay plus every loop; infinite for endless loops.
    double Span() const;
    Ease EffectiveEase() const;

    // Moves the tween to `time` seconds since it began (delay included),
    // applying values, firing nested callbacks and OnUpdate.
    void Goto(double time);
    // Puts a started tween back to its start values (for restarting loops).
    void Rewind();
    // Jumps to the end, runs OnComplete once and ends the tween.
    void Complete();
    // Marks the tween as over without touching its target.
    void MarkKilled();

    // Places a nested tween or a callback on a sequence's timeline and
    // stretches the timeline to cover it.
    void AddItem(Item item);

private:
    void RenderSequence(double seqTime, int64_t loopIndex);
    bool RenderItems(double seqTime);
    bool RenderNested(TweenCore& child, double localTime);
    int64_t LoopAt(double time) const;

    int64_t _lastLoop = 0;
    double _prevSeqTime = -1.0;
    bool _completedInPass = false;
};

}  // namespace Engine
