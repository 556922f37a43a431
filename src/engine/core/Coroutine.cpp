#include "engine/core/Coroutine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing gives the handlers below a typed exception to inspect. Nothing leaves this
        // function, so the coroutine goes on to its final suspension, counts as done, and a
        // waiting parent resumes as after a normal end.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine threw: ") + e.what());
    } catch (...) {
        Log::Error("A routine threw an unknown exception");
    }
}

// Returning false lets the parent continue at once without suspending; true leaves it suspended
// until the child finishes.
bool ChildRoutineAwaiter::await_suspend(Routine::Handle parent) {
    return World::Current().StartChildRoutine(parent, std::move(child));
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
    auto& t = World::Current().time();
    h.promise().wait.Set(RoutineWait::Kind::ScaledTime, t.time + seconds, t.frameCount);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
    auto& t = World::Current().time();
    h.promise().wait.Set(RoutineWait::Kind::RealTime, t.unscaledTime + seconds, t.frameCount);
}

void NextFrame::await_suspend(Routine::Handle h) {
    h.promise().wait.Set(RoutineWait::Kind::NextFrame, 0.0, World::Current().time().frameCount);
}

// ---------------------------------------------------------------- scheduler

Coroutine World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = _nextRoutineId++;
    entry->owner = owner;
    entry->ownerLifetime = owner->Lifetime();
    entry->handle = handle;
    ++owner->_routineCount;
    const int64_t id = entry->id;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    _routines.push_back(std::move(entry));
    ResumeRoutine(*_routines.back());
    return Coroutine(id);
}

bool World::StartChildRoutine(Routine::Handle parent, Routine child) {
    // The parent's promise says where it runs; a routine this world does not
    // run cannot wait for a child here.
    RoutineEntry* parentEntry =
        parent.promise().scheduler == this ? FindRoutine(parent.promise().id) : nullptr;
    if (!parentEntry || parentEntry->handle.address() != parent.address()) return false;
    Routine::Handle handle = child.Release();
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = _nextRoutineId++;
    entry->owner = parentEntry->owner;
    entry->ownerLifetime = parentEntry->ownerLifetime;
    entry->handle = handle;
    if (entry->ownerLifetime.alive()) ++entry->owner->_routineCount;
    entry->parentId = parentEntry->id;
    const int64_t parentId = parentEntry->id;
    const int64_t id = entry->id;
    handle.promise().scheduler = this;
    handle.promise().id = id;
    _routines.push_back(std::move(entry));
    ResumeRoutine(*_routines.back());
    if (!FindRoutine(id)) return false;  // the child ran to its end at once
    if (RoutineEntry* p = FindRoutine(parentId)) {
        p->handle.promise().wait.Set(RoutineWait::Kind::Child, 0.0, _time.frameCount, id);
    }
    return true;
}

// Entries are appended with rising ids and erased in place, so they stay
// sorted by id.
std::vector<std::unique_ptr<World::RoutineEntry>>::iterator World::RoutineAt(int64_t id) {
    const auto it =
        std::lower_bound(_routines.begin(), _routines.end(), id,
                         [](const std::unique_ptr<RoutineEntry>& e, int64_t v) { return e->id < v; });
    return it != _routines.end() && (*it)->id == id ? it : _routines.end();
}

World::RoutineEntry* World::FindRoutine(int64_t id) {
    const auto it = RoutineAt(id);
    return it == _routines.end() ? nullptr : it->get();
}

bool World::IsRoutineRunning(const Coroutine& handle) const {
    for (auto& entry : _routines)
        if (entry->id == handle.id() && !entry->cancelled) return true;
    return false;
}

int World::RoutineCount() const {
    return static_cast<int>(
        std::count_if(_routines.begin(), _routines.end(), [](auto& e) { return !e->cancelled; }));
}

// The entry stays where it is while the routine runs: the list holds it by
// pointer, and FinishRoutine only marks a running routine, which is erased
// after its resume.
void World::ResumeRoutine(RoutineEntry& entry) {
    entry.running = true;
    entry.handle.promise().wait.Set(RoutineWait::Kind::None, 0.0, 0);
    entry.handle.resume();
    entry.running = false;
    if (entry.cancelled || entry.handle.done()) FinishRoutine(entry.id);
}

// Asked of every waiting routine each frame, from the pass below only.
inline bool World::IsWaitOver(const RoutineEntry& entry) const {
    const RoutineWait& wait = entry.handle.promise().wait;
    if (wait.kind != RoutineWait::Kind::Until && wait.frame >= _time.frameCount) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledTime:
            return _time.time >= wait.until - 1e-7;
        case RoutineWait::Kind::RealTime:
            return _time.unscaledTime >= wait.until - 1e-7;
        case RoutineWait::Kind::Until:
            return wait.predicate && wait.predicate();
        case RoutineWait::Kind::Child:
            return false;  // the child's end resumes it
    }
    return false;
}

void World::UpdateRoutines() {
    // Routines started during this pass (ids past the last one now) wait for
    // the next frame. The list rises by id, so after each routine the walk goes
    // on from the first id past it, wherever routines that ended meanwhile
    // left it.
    if (_routines.empty()) return;
    const int64_t last = _routines.back()->id;
    size_t next = 0;
    while (next < _routines.size() && _routines[next]->id <= last) {
        RoutineEntry* entry = _routines[next].get();
        const int64_t id = entry->id;
        if (!entry->running) {
            if (entry->cancelled || !entry->ownerLifetime.alive())
                FinishRoutine(id);
            else if (IsWaitOver(*entry))
                ResumeRoutine(*entry);
        }
        if (next < _routines.size() && _routines[next]->id == id) {
            ++next;
            continue;
        }
        next = static_cast<size_t>(
            std::upper_bound(_routines.begin(), _routines.end(), id,
                             [](int64_t v, const std::unique_ptr<RoutineEntry>& e) { return v < e->id; }) -
            _routines.begin());
    }
}

// Ends a routine: its frame is destroyed unless it is executing right now
// (then it ends at its next suspension), children end with it, and a
// parent waiting for it resumes.
void World::FinishRoutine(int64_t id) {
    const auto it = RoutineAt(id);
    if (it == _routines.end()) return;
    RoutineEntry& entry = **it;
    entry.cancelled = true;
    if (entry.running) return;
    const bool completed = entry.handle.done();
    const int64_t parentId = entry.parentId;
    entry.handle.destroy();
    if (entry.ownerLifetime.alive()) --entry.owner->_routineCount;
    _routines.erase(it);

    std::vector<int64_t> children;
    for (auto& e : _routines)
        if (e->parentId == id) children.push_back(e->id);
    for (int64_t child : children) FinishRoutine(child);

    if (completed && parentId) {
        RoutineEntry* parent = FindRoutine(parentId);
        if (parent && !parent->cancelled && parent->ownerLifetime.alive() && !parent->running &&
            parent->handle.promise().wait.kind == RoutineWait::Kind::Child)
            ResumeRoutine(*parent);
    }
}

void World::StopRoutine(const Coroutine& handle) {
    if (handle) FinishRoutine(handle.id());
}

void World::StopRoutines(Component* owner) {
    if (owner->_routineCount == 0) return;
    std::vector<int64_t> ids;
    for (auto& entry : _routines)
        if (entry->owner == owner) ids.push_back(entry->id);
    for (int64_t id : ids) FinishRoutine(id);
}

}  // namespace Engine
