/*
 * Reads and changes a tween through a weak pointer that is locked afresh on each call. Setters
 * write fields of the shared TweenCore, which TweenManager looks at on its next step, so a chained
 * call takes effect without any commit. Delay and loops pass an extra check, because a sequence
 * copies the resulting length into its own timeline. Ending a tween is handed to the manager,
 * which also drops it from its list.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/internal/TweenManager.h"

namespace Engine {

std::shared_ptr<TweenCore> TweenHandle::Core() const {
    auto core = _core.lock();
    // A killed tween can stay in the manager's list until the step ends, so a successful lock
    // alone does not mean it is live.
    return core && !core->isKilled ? core : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto core = Core()) core->ease = ease;
    return *this;
}

namespace {
// Delay and loops make up a tween's length, which a sequence fixes when it
// takes the tween in; a playing tween's length is fixed too.
bool CanReshape(const TweenCore& core, const char* operation) {
    if (core.isNested) {
        Log::Warning(std::string("Tween.") + operation +
                     ": the tween is inside a sequence; set it before adding it");
        return false;
    }
    // A started tween ignores the change without a warning; only the nested case logs.
    return !core.isStarted;
}
}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto core = Core(); core && CanReshape(*core, "SetDelay")) core->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType loopType) {
    if (auto core = Core(); core && CanReshape(*core, "SetLoops")) {
        // Any negative count becomes -1 (endless) and 0 becomes 1, so -5 gives -1 and 3 stays 3.
        core->loops = loops < 0 ? -1 : std::max(loops, 1);
        core->loopType = loopType;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool isIndependentUpdate) {
    if (auto core = Core()) core->isRealTime = isIndependentUpdate;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    auto core = Core();
    if (!core) return *this;
    // Null clears the key but leaves an earlier link in place, since go then stays null below.
    core->SetTarget(target ? TweenManager::Key(target) : nullptr);
    GameObject* go = nullptr;
    if (auto* asObject = dynamic_cast<const GameObject*>(target))
        go = const_cast<GameObject*>(asObject);
    else if (auto* asComponent = dynamic_cast<const Component*>(target))
        go = asComponent->gameObject();
    if (go) SetLink(go);
    return *this;
}

TweenHandle& TweenHandle::SetLink(GameObject* go) {
    if (auto core = Core()) core->SetLink(go);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto core = Core()) core->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto core = Core()) core->onUpdate = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto core = Core();
    if (!core) return;
    if (core->isNested) {
        Log::Warning("Tween: a tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    TweenManager::Current().Kill(*core, complete);
}

void TweenHandle::Pause() {
    // Nested tweens are moved by their sequence's Goto, which does not look at isPaused, so the
    // flag is left alone.
    if (auto core = Core(); core && !core->isNested) core->isPaused = true;
}

void TweenHandle::Play() {
    if (auto core = Core(); core && !core->isNested) core->isPaused = false;
}

bool TweenHandle::IsActive() const { return Core() != nullptr; }

bool TweenHandle::IsPlaying() const {
    auto core = Core();
    return core && !core->isPaused;
}

float TweenHandle::Duration(bool includeLoops) const {
    auto core = Core();
    if (!core) return 0.0f;
    if (!includeLoops) return static_cast<float>(core->duration);
    if (core->IsInfinite()) return -1.0f;
    // The delay is not counted: 0.5 s played 3 times gives 1.5 whatever the delay, while Elapsed()
    // does include it.
    return static_cast<float>(core->duration * core->loops);
}

float TweenHandle::Elapsed() const {
    auto core = Core();
    return core ? static_cast<float>(core->elapsed) : 0.0f;
}

}  // namespace Engine
