#include "engine/tween/internal/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/tween/internal/TweenManager.h"

namespace Engine {

void TweenCore::SetTarget(const void* key) {
    target = key;
    if (manager) manager->Remember(key);
}

void TweenCore::SetLink(GameObject* go) {
    link = go;
    linkKey = go ? TweenManager::Key(go) : nullptr;
    hasLink = go != nullptr;
    if (manager) manager->Remember(linkKey);
}

double TweenCore::Span() const {
    if (IsInfinite()) return std::numeric_limits<double>::infinity();
    return delay + duration * std::max(loops, 1);
}

Ease TweenCore::EffectiveEase() const {
    if (ease != Ease::Unset) return ease;
    return kind == Kind::Sequence ? Ease::Linear : kDefaultEase;
}

int64_t TweenCore::LoopAt(double time) const {
    const double local = time - delay;
    if (local <= 0.0 || duration <= 0.0) return 0;
    return static_cast<int64_t>(std::ceil(local / duration)) - 1;
}

void TweenCore::Goto(double time) {
    if (isKilled) return;
    elapsed = time;
    if (time < delay) return;

    // At an exact loop boundary the tween shows the end of the loop that just
    // finished, so the last frame of a finite tween lands on its end value.
    const double local = time - delay;
    int64_t loopIndex;
    double fraction;
    if (duration <= 0.0) {
        loopIndex = IsInfinite() ? 0 : std::max(loops, 1) - 1;
        fraction = 1.0;
    } else if (!IsInfinite() && local >= duration * std::max(loops, 1)) {
        loopIndex = std::max(loops, 1) - 1;
        fraction = 1.0;
    } else {
        loopIndex = LoopAt(time);
        fraction = std::clamp((local - static_cast<double>(loopIndex) * duration) / duration, 0.0, 1.0);
    }
    const bool forward = loopType == LoopType::Restart || loopIndex % 2 == 0;
    const float raw = static_cast<float>(forward ? fraction : 1.0 - fraction);

    if (!isStarted) {
        isStarted = true;
        if (capture && !capture()) {
            MarkKilled();
            return;
        }
    }
    const float eased = EvaluateEase(EffectiveEase(), raw);
    if (kind == Kind::Tweener) {
        if (apply && !apply(eased)) {
            MarkKilled();
            return;
        }
    } else {
        RenderSequence(static_cast<double>(eased) * duration, loopIndex);
    }
    if (isKilled) return;
    if (onUpdate) {
        auto callback = onUpdate;  // the callback may replace or end this tween
        callback();
    }
}

void TweenCore::RenderSequence(double seqTime, int64_t loopIndex) {
    if (loopIndex != _lastLoop) {
        // Close the pass that was running before starting the next one.
        const bool wasForward = loopType == LoopType::Restart || _lastLoop % 2 == 0;
        if (!RenderItems(wasForward ? duration : 0.0)) return;
        if (loopType == LoopType::Restart) {
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                if (it->tween) it->tween->Rewind();
            _prevSeqTime = -1.0;
        }
        _lastLoop = loopIndex;
    }
    RenderItems(seqTime);
}

// Renders the items whose stretch of the timeline the move from the previous
// time to `seqTime` touches, in timeline order going forward and in reverse
// going back, so the value an item leaves behind is the one its neighbour
// starts from. False when a callback ended the sequence.
bool TweenCore::RenderItems(double seqTime) {
    const double prev = _prevSeqTime;
    _prevSeqTime = seqTime;
    const bool backward = seqTime < prev;
    const double lo = std::min(prev, seqTime);
    const double hi = std::max(prev, seqTime);

    auto visit = [&](Item& item) -> bool {
        if (item.callback) {
            const bool crossed =
                backward ? (seqTime <= item.at && item.at < prev) : (prev < item.at && item.at <= seqTime);
            if (crossed) {
                auto callback = item.callback;
                callback();
                if (isKilled) return false;
            }
            return true;
        }
        TweenCore& child = *item.tween;
        const double span = child.Span();
        if (item.at > hi || item.at + span < lo) return true;  // untouched by this move
        if (seqTime < item.at) {
            child.Rewind();
            return !isKilled;
        }
        return RenderNested(child, seqTime - item.at);
    };

    if (backward) {
        for (size_t i = items.size(); i-- > 0;)
            if (!visit(items[i])) return false;
    } else {
        for (size_t i = 0; i < items.size(); ++i)
            if (!visit(items[i])) return false;
    }
    return true;
}

bool TweenCore::RenderNested(TweenCore& child, double localTime) {
    const double span = child.Span();
    localTime = std::min(localTime, span);
    child.Goto(localTime);
    if (isKilled) return false;
    if (child.isKilled) return true;  // its target went away; the rest plays on
    if (localTime >= span) {
        if (!child._completedInPass) {
            child._completedInPass = true;
            if (child.onComplete) {
                auto callback = child.onComplete;
                callback();
                if (isKilled) return false;
            }
        }
    } else {
        child._completedInPass = false;
    }
    return true;
}

void TweenCore::Rewind() {
    _completedInPass = false;
    if (!isStarted || isKilled) return;
    elapsed = 0.0;
    if (kind == Kind::Tweener) {
        if (apply && !apply(EvaluateEase(EffectiveEase(), 0.0f))) MarkKilled();
        return;
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->tween) it->tween->Rewind();
    _prevSeqTime = -1.0;
    _lastLoop = 0;
}

void TweenCore::Complete() {
    if (isKilled || isCompleting) return;
    isCompleting = true;
    double end;
    if (!IsInfinite()) {
        end = Span();
    } else {
        // An endless tween completes at the end of its current forward pass.
        int64_t loop = LoopAt(std::max(elapsed, delay));
        if (loopType == LoopType::Yoyo && loop % 2 == 1) ++loop;
        end = delay + duration * static_cast<double>(loop + 1);
    }
    Goto(end);
    if (isKilled) return;
    isCompleted = true;
    if (onComplete) {
        auto callback = onComplete;
        callback();
    }
    MarkKilled();
}

void TweenCore::MarkKilled() {
    // The closures stay until the manager lets the tween go: one of them may
    // be running right now.
    isKilled = true;
}

// Items stay sorted by start time (insertion order among equal starts), so
// rendering in list order is timeline order however they were inserted.
void TweenCore::AddItem(Item item) {
    const double span = item.tween ? item.tween->Span() : 0.0;
    duration = std::max(duration, item.at + span);
    auto at = std::upper_bound(items.begin(), items.end(), item.at,
                               [](double t, const Item& other) { return t < other.at; });
    items.insert(at, std::move(item));
}

}  // namespace Engine
