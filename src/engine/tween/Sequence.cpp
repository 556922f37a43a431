/*
 * Builds a timeline by checking each edit and then changing the sequence's shared core. Tweens go
 * through Place, where just the start time differs: the current end, the start of the last placed
 * tween or a given second. Edits work only until the sequence starts or is nested; later ones
 * change nothing, and the methods still return the sequence so chained calls go on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/internal/TweenManager.h"

namespace Engine {

std::shared_ptr<TweenCore> Sequence::Editable(const char* operation) const {
    auto core = Core();
    if (!core) {
        Log::Warning(std::string("Sequence.") + operation + ": the sequence has already ended");
        return nullptr;
    }
    if (core->isStarted || core->isNested) {
        // A nested sequence's length is fixed in its parent's timeline.
        Log::Warning(std::string("Sequence.") + operation + ": the sequence is already playing or nested");
        return nullptr;
    }
    return core;
}

bool Sequence::Place(double atTime, const TweenHandle& tween, const char* operation) {
    auto core = Editable(operation);
    if (!core) return false;
    auto child = tween.Core();
    if (!child) {
        Log::Warning(std::string("Sequence.") + operation + ": the tween has already ended");
        return false;
    }
    // A tween has one parent at most. Longer cycles are ruled out by Editable, since a nested
    // sequence takes no more items, so only self-nesting needs its own test.
    if (child == core || child->isNested || child->isStarted) {
        Log::Warning(std::string("Sequence.") + operation +
                     ": the tween is already playing, nested or the sequence itself");
        return false;
    }
    if (child->IsInfinite()) {
        Log::Warning(std::string("Sequence.") + operation + ": endless loops inside a sequence play once");
        child->loops = 1;
    }
    TweenManager::Current().Adopt(*child);
    child->isNested = true;
    child->isPaused = false;
    // Join reads this, so a tween joined after an Insert at 2 seconds also starts at 2.
    core->lastAppendAt = atTime;
    core->AddItem({child, nullptr, atTime});
    return true;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto core = Core()) Place(core->duration, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto core = Core()) Place(core->lastAppendAt, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    Place(std::max(0.0f, atTime), tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Moves the end but not lastAppendAt: with a duration of 0.3, an interval of 0.5 puts the next
    // Append at 0.8, while Join still starts with the last tween. Negative seconds count as 0.
    if (auto core = Editable("AppendInterval")) core->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto core = Editable("AppendCallback")) core->AddItem({nullptr, std::move(callback), core->duration});
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto core = Editable("InsertCallback"))
        core->AddItem({nullptr, std::move(callback), std::max(0.0f, atTime)});
    return *this;
}

}  // namespace Engine
