/*
 * Keeps the list of running tweens, advances it once per frame and ends tweens by key. A tween
 * enters the list on creation and leaves it through Compact() once killed or nested, or through
 * Adopt(). While a step runs, nothing is erased from the list, so callbacks can create, kill or
 * adopt tweens without shifting the indices in use. The key set is a quick filter in front of the
 * linear searches.
 */
#include "engine/tween/internal/TweenManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

TweenManager::~TweenManager() = default;

std::shared_ptr<TweenCore> TweenManager::Create(TweenCore::Kind kind, double duration) {
    auto core = std::make_shared<TweenCore>(kind);
    // A sequence can start at 0 here, as AddItem() stretches its duration.
    core->duration = std::max(0.0, duration);
    core->manager = this;
    _tweens.push_back(core);
    return core;
}

bool TweenManager::Matches(const TweenCore& core, const void* target) {
    if (core.isKilled || core.isNested || !target) return false;
    if (core.target == target) return true;
    // linkKey is a bare address, so the link itself must also still hold.
    return core.hasLink && core.linkKey == target && core.link;
}

// The caller must hold a shared_ptr to the core: a callback run by Complete() may trigger
// Compact(), which drops the manager's own.
void TweenManager::Kill(TweenCore& core, bool complete) {
    if (core.isKilled) return;
    if (complete)
        core.Complete();
    else
        core.MarkKilled();
    if (!_isStepping) Compact();
}

int TweenManager::Kill(const void* target, bool complete) {
    // Gather first: completing one tween may start or end others.
    if (!MayMatch(target)) return 0;
    std::vector<std::shared_ptr<TweenCore>> matched;
    for (auto& core : _tweens)
        if (Matches(*core, target)) matched.push_back(core);
    for (auto& core : matched) Kill(*core, complete);
    // Counts the matches found at the start, including one that an earlier completion in the loop
    // has ended meanwhile.
    return static_cast<int>(matched.size());
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> matched;
    for (auto& core : _tweens)
        if (!core->isKilled && !core->isNested) matched.push_back(core);
    for (auto& core : matched) Kill(*core, complete);
    return static_cast<int>(matched.size());
}

bool TweenManager::IsTweening(const void* target) const {
    return MayMatch(target) &&
           std::any_of(_tweens.begin(), _tweens.end(), [&](auto& core) { return Matches(*core, target); });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](auto& core) { return !core->isKilled && !core->isNested; }));
}

void TweenManager::Adopt(TweenCore& core) {
    // Sequences take their tweens before they start, so the tween is still
    // in the list; dropping it here keeps the list to top-level tweens.
    auto it = std::find_if(_tweens.begin(), _tweens.end(), [&](auto& c) { return c.get() == &core; });
    // Erasing releases the manager's shared_ptr, so the caller needs its own.
    if (it == _tweens.end()) return;
    if (_isStepping)
        core.isNested = true;  // Compact() removes it after the step
    else
        _tweens.erase(it);
}

void TweenManager::AfterRoutines() {
    const TimeState& time = _world.time();
    _isStepping = true;
    // Tweens made during the step land past `count` and wait for the next one.
    const size_t count = _tweens.size();
    // Indexed, because a callback may append to _tweens and reallocate it, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> core = _tweens[i];  // held: a callback may end it
        if (core->isKilled || core->isNested || core->isPaused) continue;
        const double dt = core->isRealTime ? time.unscaledDeltaTime : time.deltaTime;
        const double next = core->elapsed + dt;
        // With a span of 1.0, elapsed 0.98 and a 0.05 step, next is 1.03, so the tween completes
        // at exactly 1.0 rather than overshooting.
        if (!core->IsInfinite() && next >= core->Span())
            core->Complete();
        else
            core->Goto(next);
    }
    _isStepping = false;
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(_tweens, [](auto& core) { return core->isKilled || core->isNested; });
    // Stale keys only cost a wasted search, so the set is rebuilt rarely: with 10 tweens, once it
    // holds more than 104 keys.
    if (_keys.size() <= 4 * _tweens.size() + 64) return;
    _keys.clear();
    for (auto& core : _tweens) {
        Remember(core->target);
        if (core->hasLink) Remember(core->linkKey);
    }
}

void TweenManager::KillMatching(const void* target) {
    if (!MayMatch(target)) return;
    bool any = false;
    for (auto& core : _tweens)
        if (Matches(*core, target)) {
            // Marking runs no callbacks and leaves the list unchanged, so unlike Kill() this loop
            // needs no gathered copy; Compact() waits until it ends.
            core->MarkKilled();
            any = true;
        }
    if (any && !_isStepping) Compact();
}

void TweenManager::OnObjectDeactivated(GameObject* go) { KillMatching(Key(go)); }

void TweenManager::OnObjectDestroyed(GameObject* go) { KillMatching(Key(go)); }

void TweenManager::OnComponentDestroyed(Component* component) { KillMatching(Key(component)); }

}  // namespace Engine
