/*
 * Drives the object world frame by frame: it attaches components, runs their lifecycle hooks,
 * builds and unloads scenes, and destroys what was queued. Tick is the path through it: a due
 * scene load, waiting Starts, fixed steps, Update, routines, LateUpdate, then destroys. Components
 * live in serial-ordered lists, where removal leaves a null hole, so a walk by index survives
 * hooks that attach or tear down others. Hooks may re-enter the world almost anywhere, so queues
 * are moved out before they are walked, and flags are set before the hook they guard. The free
 * functions at the end forward to the current world.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <exception>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {
// The untitled scene a new world starts with also has index -1, so the number alone does not tell
// the two apart.
constexpr int kPersistentSceneIndex = -1;
// Bounds the catch-up work of one frame; a frame that reaches it drops the fixed time it still
// owes.
constexpr int kMaxFixedStepsPerFrame = 16;
}  // namespace

// The clock must not be null: it is read here, so the first Tick measures its length from
// construction. The world becomes current before its scenes are made.
World::World(std::shared_ptr<IClock> clock) : _clock(std::move(clock)), _previous(s_current) {
    static int64_t nextId = 1;
    _id = nextId++;
    s_current = this;
    _lastClock = _clock->Now();
    _activeScene = std::make_unique<Scene>(-1, "Untitled");
    _persistentScene = std::make_unique<Scene>(kPersistentSceneIndex, "DontDestroyOnLoad");
}

World::~World() {
    // Tear everything down while the world is still current, so hooks that
    // look things up (singletons, the event hub) see a consistent world.
    World* outer = s_current;
    s_current = this;
    while (!_activeScene->_roots.empty() || !_persistentScene->_roots.empty()) {
        TearDownRoots(*_activeScene);
        TearDownRoots(*_persistentScene);  // its hooks may still create objects in either
    }
    // Routine frames left after the components are gone are destroyed by hand, before the entries
    // holding their handles are dropped.
    for (auto& entry : _routines)
        if (entry->handle) entry->handle.destroy();
    _routines.clear();
    // These lists hold raw pointers into _systems, so they are emptied before the systems are
    // freed.
    _systemHooks = {};
    _systems.clear();
    // The services go last, newest first: the ones made later may lean on
    // the earlier ones (the service clients on the settings).
    while (!_localOwners.empty()) {
        // The owner leaves the list and its slot is nulled before the service is destroyed. If its
        // destructor asks for the same service through Local, a new one is made and appended, and
        // a later pass of this loop destroys that one too.
        std::shared_ptr<void> owner = std::move(_localOwners.back());
        _localOwners.pop_back();
        for (void*& raw : _locals)
            if (raw == owner.get()) raw = nullptr;
        owner.reset();
    }
    // If another world became current in the meantime, it stays current; otherwise the world that
    // was current before this one returns.
    s_current = outer == this ? _previous : outer;
}

size_t World::NextLocalSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// Slots skipped by the resize stay null, which Local reads as not made yet: slot 5 in a list of 2
// grows it to 6 and leaves 2 to 4 null. The owner goes to the back, the end the destructor unwinds
// from.
void World::AdoptLocal(size_t slot, void* raw, std::shared_ptr<void> owner) {
    if (_locals.size() <= slot) _locals.resize(slot + 1, nullptr);
    _locals[slot] = raw;
    _localOwners.push_back(std::move(owner));
}

// ---------------------------------------------------------------- hooks

void World::LogHookError(const Component* c, const char* hookName, const std::exception& e) {
    Log::Error(std::string(hookName) + " of '" + c->name() + "' threw: " + e.what());
}

// A throwing hook is logged and the caller goes on with the next component. Activate and the Start
// loops set their flag before the call, so a hook that threw is not tried again. Exceptions not
// derived from std::exception pass through.
void World::CallHook(Component* c, void (Component::*hook)(), const char* hookName) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        LogHookError(c, hookName, e);
    }
}

template <void (Component::*Hook)()>
void World::CallFrameHook(Component* c, const char* hookName) {
    try {
        (c->*Hook)();
    } catch (const std::exception& e) {
        LogHookError(c, hookName, e);
    }
}

// Must run once the component is fully constructed, since typeid has to see its concrete type and
// not a base. The serial is assigned before the lists are filled because Add copies it, and
// growing serials appended at the back keep the lists sorted for binary search.
void World::OnComponentAttached(Component* c) {
    ++_structureVersion;
    c->_serial = _nextSerial++;
    _registry.Add(c);
    const uint8_t hooks = c->_frameHooks;
    if (hooks & Component::kFixedUpdate) _fixedUpdated.Add(c);
    if (hooks & Component::kUpdate) _updated.Add(c);
    if (hooks & Component::kLateUpdate) _lateUpdated.Add(c);
    // Start is called just from this list and _updated, so a component whose hook mask is zero
    // gets no Start.
    if (hooks != 0) _awaitingStart.Add(c);
    auto& bucket = _buckets[&typeid(*c)];
    if (!bucket) {
        bucket = std::make_unique<TypeBucket>();
        _bucketOrder.push_back(bucket.get());
    }
    // Tells BucketsOf that a bucket it could not judge while empty may now have a member to test.
    if (bucket->members.empty()) ++_bucketRefills;
    bucket->members.push_back(c);
    // Inside a batch, Awake and OnEnable wait until the outermost ConstructionBatch ends.
    if (_constructionDepth > 0) {
        _pendingAwake.push_back(c);
        return;
    }
    Activate(c);
}

// Awake on first activation, then OnEnable when enabled.
void World::Activate(Component* c) {
    // A component on an inactive object is left unawoken, and OnActivated brings it back here
    // later. A disabled component on an active object still gets its Awake, just not OnEnable.
    if (c->_tornDown || !c->_gameObject->activeInHierarchy()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        CallHook(c, &Component::Awake, "Awake");
    }
    // Everything is checked again because Awake may have disabled the component, deactivated its
    // object or torn it down. _enableState records that OnEnable was given, so OnDisable can be
    // paired with it.
    if (c->_enabled && !c->_enableState && !c->_tornDown && c->_gameObject->activeInHierarchy()) {
        c->_enableState = true;
        CallHook(c, &Component::OnEnable, "OnEnable");
    }
}

namespace {
// The components of the active part of a subtree, and its objects unless
// `objects` is null.
void CollectActiveSubtree(GameObject* go, std::vector<Component*>& out, std::vector<GameObject*>* objects) {
    // An inactive object cuts off its whole subtree, even children whose own flag is on. Objects
    // above `go` are not looked at.
    if (!go->activeSelf()) return;
    if (objects) objects->push_back(go);
    for (auto& c : go->components()) out.push_back(c.get());
    for (auto& child : go->children()) CollectActiveSubtree(child.get(), out, objects);
}
}  // namespace

// One set of scratch lists per activity change in progress, handed back
// empty (of handles too) when the change is done.
class World::ScratchLease {
public:
    // Works as a stack: the outer change holds set 0, and a hook that deactivates another object
    // takes set 1. The pool holds pointers, so growing it does not move a set already in use.
    // Leases must end in reverse order, which their scopes ensure.
    explicit ScratchLease(World& world) : _world(world) {
        auto& pool = world._activityScratch;
        if (world._activityScratchInUse == pool.size()) pool.push_back(std::make_unique<ActivityScratch>());
        _scratch = pool[world._activityScratchInUse++].get();
    }
    ~ScratchLease() {
        // Clearing keeps the vectors' capacity, so later changes of similar size need not allocate
        // again.
        _scratch->components.clear();
        _scratch->objects.clear();
        _scratch->componentRefs.clear();
        _scratch->objectRefs.clear();
        --_world._activityScratchInUse;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    ActivityScratch* operator->() const { return _scratch; }

private:
    World& _world;
    ActivityScratch* _scratch;
};

void World::OnActivated(GameObject* go) {
    if (_constructionDepth > 0) return;  // the batch's end runs the hooks
    ScratchLease scratch(*this);
    CollectActiveSubtree(go, scratch->components, nullptr);
    // The handles are taken before the first hook runs, as a hook may free components further down
    // the list; Get then gives null and they are skipped.
    scratch->componentRefs.assign(scratch->components.begin(), scratch->components.end());
    for (auto& ref : scratch->componentRefs)
        if (Component* c = ref.Get()) Activate(c);
}

void World::OnDeactivated(GameObject* go) {
    // Collect what was active below `go` (its own flag is already off).
    ScratchLease scratch(*this);
    const bool self = go->_activeSelf;
    // CollectActiveSubtree stops at an object whose flag is off, so the flag is turned on for the
    // walk and restored before the hooks below run.
    go->SetActiveSelf(true);
    CollectActiveSubtree(go, scratch->components, &scratch->objects);
    go->SetActiveSelf(self);

    scratch->componentRefs.assign(scratch->components.begin(), scratch->components.end());
    for (auto& ref : scratch->componentRefs) {
        Component* c = ref.Get();
        if (!c) continue;
        // Routines stop for disabled components as well, while OnDisable goes just to those that
        // had their OnEnable.
        StopRoutines(c);
        if (c->_enableState) {
            c->_enableState = false;
            CallHook(c, &Component::OnDisable, "OnDisable");
        }
    }
    scratch->objectRefs.assign(scratch->objects.begin(), scratch->objects.end());
    for (auto& ref : scratch->objectRefs)
        if (GameObject* o = ref.Get())
            for (size_t i = 0; i < _systemHooks.objectDeactivated.size(); ++i)
                _systemHooks.objectDeactivated[i]->OnObjectDeactivated(o);
}

void World::OnComponentEnabledChanged(Component* c) {
    // Inside a batch nothing is done here: for the components queued in it, Activate reads the
    // flag when the batch ends. Unlike OnDeactivated, turning a component off does not call
    // StopRoutines.
    if (c->_tornDown || _constructionDepth > 0) return;
    if (c->_enabled) {
        Activate(c);
    } else if (c->_enableState) {
        c->_enableState = false;
        CallHook(c, &Component::OnDisable, "OnDisable");
    }
}

World::ConstructionBatch::ConstructionBatch(World& world) : _world(world) { ++_world._constructionDepth; }

World::ConstructionBatch::~ConstructionBatch() {
    // Batches nest: an Instantiate inside a scene builder raises the depth from 1 to 2, and its
    // end just brings it back to 1, so its hooks wait for the builder to finish.
    if (--_world._constructionDepth > 0) return;
    // The queue is copied and emptied first, because a hook may open a batch of its own that fills
    // it again.
    std::vector<Ref<Component>> pending(_world._pendingAwake.begin(), _world._pendingAwake.end());
    _world._pendingAwake.clear();
    for (auto& ref : pending)
        if (Component* c = ref.Get()) _world.Activate(c);
}

// Keeps one answer per searched type and tests just the buckets added since: with seenBuckets at 3
// and five buckets known, 3 and 4 are looked at. One member speaks for its bucket, as they share a
// concrete type. A matched bucket stays listed even when it empties; one that fails the test is
// forgotten.
const std::vector<const World::TypeBucket*>& World::BucketsOf(std::type_index type, IsAFunction isA) const {
    TypeQuery& query = _queries[type];
    auto sort = [&](const TypeBucket* bucket) {
        if (bucket->members.empty())
            query.unknown.push_back(bucket);
        else if (isA(bucket->members.front()))
            query.matched.push_back(bucket);
    };
    // An empty bucket tells nothing until it gets a member again.
    if (!query.unknown.empty() && query.seenRefills != _bucketRefills) {
        // seenRefills may lag behind for a bucket that became unknown later. That costs an extra
        // look but does not miss a refill.
        query.seenRefills = _bucketRefills;
        std::vector<const TypeBucket*> unknown;
        // Swapped out because `sort` puts the buckets that are still empty back into query.unknown
        // during the walk.
        unknown.swap(query.unknown);
        for (const TypeBucket* bucket : unknown) sort(bucket);
    }
    for (; query.seenBuckets < _bucketOrder.size(); ++query.seenBuckets)
        sort(_bucketOrder[query.seenBuckets]);
    return query.matched;
}

bool World::IsLive(const Component* c) {
    return c->_enabled && !c->_tornDown && c->_gameObject && c->_gameObject->activeInHierarchy();
}

// _enabled is not asked about, so a disabled component is found, and so is one queued for
// destruction until it is torn down.
bool World::IsFindable(const Component* c, bool includeInactive) {
    if (!c || c->_tornDown) return false;
    return includeInactive || c->_gameObject->activeInHierarchy();
}

// Goes through the transforms, which Destroy refuses to remove from an object. Just active objects
// are seen, and of several with the same name the one whose transform was attached first wins.
GameObject* World::Find(const std::string& name) const {
    for (Transform* t : FindObjectsOfType<Transform>())
        if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

void World::SendApplicationFocus(bool focused) {
    // Works on a snapshot: components attached by a handler are not told, and those freed by one
    // are skipped.
    std::vector<Ref<Component>> refs(_registry.entries.begin(), _registry.entries.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
}

void World::SendApplicationPause(bool paused) {
    std::vector<Ref<Component>> refs(_registry.entries.begin(), _registry.entries.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- frame

void World::Tick() {
    const double now = _clock->Now();
    double dt = now - _lastClock;
    _lastClock = now;
    // If the clock went back, the frame has zero length, and the next one is measured from the new
    // reading.
    if (dt < 0) dt = 0;
    // Time beyond kMaximumDeltaTime is lost, not carried over, since _lastClock has already moved
    // to now.
    const float unscaled = static_cast<float>(std::min<double>(dt, Time::kMaximumDeltaTime));
    _time.unscaledDeltaTime = unscaled;
    // With timeScale 0 nothing is added to the fixed accumulator, while Update and frameCount go
    // on.
    _time.deltaTime = unscaled * _time.timeScale;
    _time.unscaledTime += unscaled;
    _time.time += _time.deltaTime;
    ++_time.frameCount;

    // Comes after frameCount is raised, so a load requested during the last frame is due now. The
    // compaction closes the holes its teardown left.
    ProcessSceneLoad();
    CompactRegistry();
    Input::BeginFrame();
    for (size_t i = 0; i < _systemHooks.beginFrame.size(); ++i) _systemHooks.beginFrame[i]->BeginFrame();
    // Runs before the fixed steps because FixedStep skips components that have not started.
    RunPendingStarts();

    _fixedAccumulator += _time.deltaTime;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves about 0.01 for the next. The
    // 1e-9 lets a step run when rounding left the sum just short, so the remainder can dip
    // slightly below zero.
    while (_fixedAccumulator + 1e-9 >= _time.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        FixedStep();
        ++steps;
    }
    // With a step of 0.02, sixteen steps cover 0.32 seconds; what is owed beyond that is dropped
    // so that slow frames do not pile up ever more steps.
    if (steps == kMaxFixedStepsPerFrame) _fixedAccumulator = 0;

    RunUpdates();
    UpdateRoutines();
    for (size_t i = 0; i < _systemHooks.afterRoutines.size(); ++i)
        _systemHooks.afterRoutines[i]->AfterRoutines();

    const std::vector<Component*>& late = _lateUpdated.entries;
    // The size is read on each pass, but a component attached during this phase has not started,
    // so its first LateUpdate waits for a later frame.
    for (size_t i = 0; i < late.size(); ++i) {
        Component* c = late[i];
        if (!c || !c->_started || !IsLive(c)) continue;
        CallFrameHook<&Component::LateUpdate>(c, "LateUpdate");
    }

    ProcessDestroys();
    CompactRegistry();
}

void World::RunPendingStarts() {
    const std::vector<Component*>& waiting = _awaitingStart.entries;
    // The list may grow while it is walked: a component attached by a Start gets its own Start in
    // this same pass if it is live. Those not live stay waiting.
    for (size_t i = 0; i < waiting.size(); ++i) {
        Component* c = waiting[i];
        if (!c || c->_started || !IsLive(c)) continue;
        c->_started = true;
        CallHook(c, &Component::Start, "Start");
    }
    // Those started here or in an earlier Update no longer wait.
    _awaitingStart.Compact([](const Component* c) { return c->_started; });
}

// Update in attach order, with Start first for those not started yet (also
// those without an Update of their own, so a Start runs where it always
// has). Both lists are in attach order: they are walked side by side, each
// up to its length when the phase began.
void World::RunUpdates() {
    const std::vector<Component*>& updated = _updated.entries;
    const std::vector<Component*>& waiting = _awaitingStart.entries;
    // A removed component leaves null in entries but keeps its serial, so the merge can still
    // order the holes without touching the component.
    const std::vector<uint64_t>& updatedSerials = _updated.serials;
    const std::vector<uint64_t>& waitingSerials = _awaitingStart.serials;
    const size_t updatedCount = updated.size(), waitingCount = waiting.size();
    size_t u = 0, w = 0;
    while (u < updatedCount || w < waitingCount) {
        Component* c;
        bool hasUpdate;
        // With serials 3 and 7 in updated and 5 and 7 in waiting, the order is 3, 5, 7: 5 gets
        // just its Start, and 7, being in both, is taken once and gets Start, then Update.
        if (w == waitingCount || (u < updatedCount && updatedSerials[u] <= waitingSerials[w])) {
            c = updated[u];
            hasUpdate = true;
            if (w < waitingCount && waitingSerials[w] == updatedSerials[u]) ++w;  // the same one
            ++u;
        } else {
            c = waiting[w++];
            hasUpdate = false;
            if (c && c->_started) continue;
        }
        if (!c || !IsLive(c)) continue;
        if (!c->_started) {
            c->_started = true;
            CallHook(c, &Component::Start, "Start");
            // Start may have disabled or torn down the component, and then its Update must not
            // follow.
            if (!IsLive(c)) continue;
        }
        if (hasUpdate) CallFrameHook<&Component::Update>(c, "Update");
    }
}

void World::FixedStep() {
    _time.inFixedStep = true;
    // Advanced before the hooks, so they see the time at the end of the step.
    _time.fixedTime += _time.fixedDeltaTime;
    const std::vector<Component*>& updated = _fixedUpdated.entries;
    const size_t count = updated.size();
    // The count leaves out components attached during this step. The second test keeps the index
    // valid should the list shrink.
    for (size_t i = 0; i < count && i < updated.size(); ++i) {
        Component* c = updated[i];
        if (!c || !c->_started || !IsLive(c)) continue;
        CallFrameHook<&Component::FixedUpdate>(c, "FixedUpdate");
    }
    for (size_t i = 0; i < _systemHooks.fixedStep.size(); ++i)
        _systemHooks.fixedStep[i]->FixedStep(_time.fixedDeltaTime);
    // Cleared before the AfterFixedStep hooks, which therefore run as code outside the step.
    _time.inFixedStep = false;
    for (size_t i = 0; i < _systemHooks.afterFixedStep.size(); ++i)
        _systemHooks.afterFixedStep[i]->AfterFixedStep();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its name and builder. The builder does not run until
    // BuildScene.
    _sceneBuilders[buildIndex] = {std::move(name), std::move(builder)};
}

// Gives null for an unregistered index, so callers must check the result. There is one pending
// load at a time: a newer request marks the older operation done without calling its completed
// callback.
std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    if (_pendingSceneLoad) _pendingSceneLoad->isDone = true;  // superseded
    _pendingSceneLoad = op;
    _pendingSceneIndex = buildIndex;
    _pendingSceneRequestFrame = _time.frameCount;
    return op;
}

void World::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    // The old scene's objects are freed before this returns, so pointers to them must not be used
    // afterwards. A pending LoadSceneAsync is left in place and still runs.
    BuildScene(buildIndex);
}

// A requested load completes at the start of the next frame.
void World::ProcessSceneLoad() {
    if (!_pendingSceneLoad || _pendingSceneRequestFrame >= _time.frameCount) return;
    // Taken out before the build, so a hook that requests another load during it sets a new
    // pending one that is not wiped here.
    auto op = std::move(_pendingSceneLoad);
    const int index = _pendingSceneIndex;
    _pendingSceneLoad.reset();
    _pendingSceneIndex = -1;
    BuildScene(index);
    op->progress = 1.0f;
    op->isDone = true;
    // By now the new scene's Awake and OnEnable have run, but its Starts come later in Tick.
    if (op->completed) op->completed();
}

void World::BuildScene(int buildIndex) {
    // Unload: everything but the persistent objects goes, at once.
    // The old scene stays active meanwhile, so what its hooks create lands in
    // it and goes too.
    ProcessDestroys();
    TearDownRoots(*_activeScene);

    // Throws std::out_of_range for an unknown index; both callers rely on HasScene having been
    // checked.
    auto& [name, builder] = _sceneBuilders.at(buildIndex);
    _activeScene = std::make_unique<Scene>(buildIndex, name);
    // The new scene does not inherit fixed time owed to the old one.
    _fixedAccumulator = 0;
    {
        // Hooks of the new objects wait for the end of this block, when the builder has made them
        // all.
        ConstructionBatch batch(*this);
        _sceneUnderConstruction = _activeScene.get();
        builder(*_activeScene);
        _sceneUnderConstruction = nullptr;
    }
}

Scene* World::TargetScene() { return _sceneUnderConstruction ? _sceneUnderConstruction : _activeScene.get(); }

void World::DontDestroyOnLoad(GameObject* go) {
    while (go->_parent) go = go->_parent;  // only roots can survive; take the root
    if (go->_dontDestroyOnLoad) return;
    go->_dontDestroyOnLoad = true;
    Scene* from = go->_scene;
    auto it = std::find_if(from->_roots.begin(), from->_roots.end(), [&](auto& r) { return r.get() == go; });
    if (it == from->_roots.end()) return;
    // Just the ownership moves to the other scene; the object keeps its address, so pointers to it
    // stay valid.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->_roots.erase(it);
    go->_scene = _persistentScene.get();
    _persistentScene->_roots.push_back(std::move(owned));
}

// ---------------------------------------------------------------- destroy

void World::Destroy(GameObject* go) {
    // The flag keeps an object from being queued twice. It stays alive and keeps its hooks until
    // ProcessDestroys, at the frame's end or before a scene is built.
    if (!go || go->_destroyPending) return;
    go->_destroyPending = true;
    _destroyObjects.push_back(go);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyPending) return;
    // Code such as Detach uses an object's transform without a null check, so it may go just with
    // its object.
    if (component == component->gameObject()->transform()) {
        Log::Error("Destroying the transform of '" + component->name() + "' is not allowed");
        return;
    }
    component->_destroyPending = true;
    _destroyComponents.push_back(component);
}

void World::ProcessDestroys() {
    // Repeats until both queues are empty, since OnDisable and OnDestroy hooks may queue more.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        std::vector<Ref<Component>> componentRefs(components.begin(), components.end());
        for (auto& ref : componentRefs) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* go = c->gameObject();
            TearDownComponent(c);
            auto& list = go->_components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }

        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        std::vector<Ref<GameObject>> objectRefs(objects.begin(), objects.end());
        for (auto& ref : objectRefs) {
            GameObject* go = ref.Get();
            if (!go) continue;  // went with a destroyed parent
            TearDown(go);
            // The object and its remaining subtree are freed when `owned` leaves scope, after
            // their teardown hooks have run.
            std::unique_ptr<GameObject> owned = Detach(go);
        }
    }
}

// Safe to repeat: a second call returns at once. Needs the component still fully alive, as its
// hooks run here and typeid finds its bucket.
void World::TearDownComponent(Component* c) {
    if (c->_tornDown) return;
    StopRoutines(c);
    if (c->_enableState) {
        c->_enableState = false;
        CallHook(c, &Component::OnDisable, "OnDisable");
    }
    // A component that was never awoken gets no OnDestroy. _tornDown is set after the hook, so the
    // component can still be found by lookups made inside it.
    if (c->_awoken) CallHook(c, &Component::OnDestroy, "OnDestroy");
    c->_tornDown = true;
    ++_structureVersion;
    for (size_t i = 0; i < _systemHooks.componentDestroyed.size(); ++i)
        _systemHooks.componentDestroyed[i]->OnComponentDestroyed(c);
    _registry.Remove(c);
    // Only the lists OnComponentAttached put it in: most components (the
    // transforms, the renderers) have no frame hook.
    const uint8_t hooks = c->_frameHooks;
    if (hooks & Component::kFixedUpdate) _fixedUpdated.Remove(c);
    if (hooks & Component::kUpdate) _updated.Remove(c);
    if (hooks & Component::kLateUpdate) _lateUpdated.Remove(c);
    if (hooks != 0) _awaitingStart.Remove(c);
    if (auto bucket = _buckets.find(&typeid(*c)); bucket != _buckets.end()) {
        auto& members = bucket->second->members;
        // Members are appended in serial order, so a binary search finds the component. It is
        // erased outright, leaving no hole, which suits the searches because they run no hooks
        // while walking a bucket.
        const auto it =
            std::lower_bound(members.begin(), members.end(), c,
                             [](const Component* a, const Component* b) { return a->_serial < b->_serial; });
        if (it != members.end() && *it == c) members.erase(it);
    }
}

// Runs the teardown hooks of a subtree (parents first); the memory goes
// when the owner of the unique_ptr lets it go.
void World::TearDown(GameObject* go) {
    // Keeps a Destroy called from one of its own hooks from queueing the object again.
    go->_destroyPending = true;
    // By index: a hook may add components to the object it is leaving.
    for (size_t i = 0; i < go->_components.size(); ++i) TearDownComponent(go->_components[i].get());
    for (size_t i = 0; i < _systemHooks.objectDestroyed.size(); ++i)
        _systemHooks.objectDestroyed[i]->OnObjectDestroyed(go);
    for (size_t i = 0; i < go->_children.size(); ++i) TearDown(go->_children[i].get());
}

// A hook may create roots while the others go (an OnDestroy that makes an
// object): they are torn down too, and each root is detached by itself, not
// by its place in the list, so nothing is freed before its teardown.
void World::TearDownRoots(Scene& scene) {
    while (!scene._roots.empty()) {
        // Takes the newest root first and looks again after each one, so roots added by hooks are
        // picked up.
        GameObject* root = scene._roots.back().get();
        TearDown(root);
        std::unique_ptr<GameObject> owned = Detach(root);
    }
}

// Gives the caller ownership; dropping the result frees the object. `go` must be in its parent's
// children or, without a parent, in its scene's roots. Both versions are raised so that answers
// cached from the old hierarchy are not reused.
std::unique_ptr<GameObject> World::Detach(GameObject* go) {
    ++_structureVersion;
    ++GameObject::s_activityVersion;
    auto& list = go->_parent ? go->_parent->_children : go->_scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go; });
    assert(it != list.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    go->_parent = nullptr;
    go->_scene = nullptr;
    // The parent no longer contributes, so a cached world transform would be wrong.
    go->_transform->MarkWorldStale();
    return owned;
}

void World::CompactRegistry() {
    // Must not run during a walk by index, as entries shift. _awaitingStart is compacted by
    // RunPendingStarts instead.
    _registry.Compact();
    _fixedUpdated.Compact();
    _updated.Compact();
    _lateUpdated.Compact();
}

void World::ComponentList::Add(Component* c) {
    entries.push_back(c);
    serials.push_back(c->_serial);
}

// The entries are in attach order, so the component is found by its serial.
void World::ComponentList::Remove(const Component* c) {
    const auto at = std::lower_bound(serials.begin(), serials.end(), c->_serial);
    // A started component may already have been dropped from _awaitingStart, so finding nothing is
    // normal.
    if (at == serials.end() || *at != c->_serial) return;
    Component*& entry = entries[static_cast<size_t>(at - serials.begin())];
    if (entry != c) return;
    // The serial stays behind, which keeps the array sorted for further searches until the hole is
    // closed.
    entry = nullptr;
    hasHoles = true;
}

void World::ComponentList::Compact() {
    if (hasHoles) Compact([](const Component*) { return false; });
}

// Keeps the order. From A, null, C, D with D to drop, the first loop stops at 1, C moves there, D
// is passed over, and both arrays shrink to 2.
template <class Drop>
void World::ComponentList::Compact(Drop&& drop) {
    // What stays before the first entry to go stays where it is.
    size_t kept = 0;
    while (kept < entries.size() && entries[kept] && !drop(entries[kept])) ++kept;
    for (size_t i = kept; i < entries.size(); ++i)
        if (entries[i] && !drop(entries[i])) {
            entries[kept] = entries[i];
            serials[kept] = serials[i];
            ++kept;
        }
    entries.resize(kept);
    serials.resize(kept);
    hasHoles = false;
}

// ---------------------------------------------------------------- free API

void Destroy(GameObject* go) {
    // Without a current world the call is ignored, unlike Instantiate, which needs one.
    if (auto* w = World::CurrentOrNull()) w->Destroy(go);
}
void Destroy(Component* component) {
    if (auto* w = World::CurrentOrNull()) w->Destroy(component);
}
void DontDestroyOnLoad(GameObject* go) {
    if (auto* w = World::CurrentOrNull()) w->DontDestroyOnLoad(go);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    World& world = World::Current();
    GameObject* root;
    {
        // The batch ends before the return, so Awake and OnEnable have run unless an outer batch
        // is still open; then they wait for that one. Start comes later, from the frame loop.
        World::ConstructionBatch batch(world);
        root = GameObject::Create(prefab.name, parent, prefab.ui);
        if (prefab.build) prefab.build(*root);
    }
    return root;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return World::Current().LoadSceneAsync(buildIndex);
}
void SceneManager::LoadScene(int buildIndex) { World::Current().LoadScene(buildIndex); }
Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

}  // namespace Engine
