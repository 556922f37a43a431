#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {

// A service the world steps at fixed points of the frame (physics, tweens,
// input). Each hook has a default so a system overrides only its phases.
class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterFixedStep() {}
    virtual void AfterRoutines() {}
    virtual void OnObjectDeactivated(GameObject*) {}
    virtual void OnObjectDestroyed(GameObject*) {}
    virtual void OnComponentDestroyed(Component*) {}
};

// Whether a system class keeps IWorldSystem's own (empty) hook: the world
// calls each hook only on the systems whose class has its own. An override
// out of reach (protected or private) counts as its own.
template <class T>
concept KeepsSystemBeginFrame = requires {
    { &T::BeginFrame } -> std::same_as<void (IWorldSystem::*)()>;
};
template <class T>
concept KeepsSystemFixedStep = requires {
    { &T::FixedStep } -> std::same_as<void (IWorldSystem::*)(float)>;
};
template <class T>
concept KeepsSystemAfterFixedStep = requires {
    { &T::AfterFixedStep } -> std::same_as<void (IWorldSystem::*)()>;
};
template <class T>
concept KeepsSystemAfterRoutines = requires {
    { &T::AfterRoutines } -> std::same_as<void (IWorldSystem::*)()>;
};
template <class T>
concept KeepsSystemOnObjectDeactivated = requires {
    { &T::OnObjectDeactivated } -> std::same_as<void (IWorldSystem::*)(GameObject*)>;
};
template <class T>
concept KeepsSystemOnObjectDestroyed = requires {
    { &T::OnObjectDestroyed } -> std::same_as<void (IWorldSystem::*)(GameObject*)>;
};
template <class T>
concept KeepsSystemOnComponentDestroyed = requires {
    { &T::OnComponentDestroyed } -> std::same_as<void (IWorldSystem::*)(Component*)>;
};

// Everything that lives: scenes, objects, the frame clock, routines and the
// systems. One world is current at a time (the game's, or a test's).
class World {
public:
    explicit World(std::shared_ptr<IClock> clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Inline: every static service call (Input, Random, Screen, the
    // singletons) goes through them.
    static World& Current() {
        assert(s_current && "no world is current");
        return *s_current;
    }
    static World* CurrentOrNull() { return s_current; }
    // Unique for the process, so per-run state can tell worlds apart.
    int64_t id() const { return _id; }
    // The world that was current when this one was made (a test's preview
    // world inside the game's, a tool's race inside the tool's), or null. It
    // is current again once this one is gone.
    World* outer() const { return _previous; }

    // Runs one frame: input, fixed steps, Update, routines, tweens, LateUpdate,
    // deferred destroys. The frame's length is what the clock advanced.
    void Tick();

    TimeState& time() { return _time; }
    IClock& clock() { return *_clock; }

    // Scenes
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    void LoadScene(int buildIndex);  // at once; for boot and tests
    Scene* activeScene() const { return _activeScene.get(); }
    bool HasScene(int buildIndex) const { return _sceneBuilders.count(buildIndex) > 0; }
    void DontDestroyOnLoad(GameObject* go);

    // Objects
    void Destroy(GameObject* go);
    void Destroy(Component* component);
    // True while an object waits for its destruction at the frame's end.
    bool HasPendingDestroys() const { return !_destroyObjects.empty(); }
    // Builds a batch of objects and only then runs their Awake/OnEnable,
    // so the hooks may look each other up.
    class ConstructionBatch {
    public:
        explicit ConstructionBatch(World& world);
        ~ConstructionBatch();
        ConstructionBatch(const ConstructionBatch&) = delete;
        ConstructionBatch& operator=(const ConstructionBatch&) = delete;

    private:
        World& _world;
    };

    // The components of type T (or derived from it), in the order they were
    // added. Only the lists of the matching types are walked, so a search is
    // cheap however many other components live.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        Component* first = nullptr;
        for (const TypeBucket* bucket : BucketsOf(typeid(T), &IsA<T>))
            for (Component* c : bucket->members)
                if (IsFindable(c, includeInactive)) {
                    if (!first || c->_serial < first->_serial) first = c;
                    break;
                }
        return first ? CastFound<T>(first) : nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        const std::vector<const TypeBucket*>& buckets = BucketsOf(typeid(T), &IsA<T>);
        std::vector<Component*> found;
        for (const TypeBucket* bucket : buckets)
            for (Component* c : bucket->members)
                if (IsFindable(c, includeInactive)) found.push_back(c);
        if (buckets.size() > 1)
            std::sort(found.begin(), found.end(),
                      [](const Component* a, const Component* b) { return a->_serial < b->_serial; });
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(CastFound<T>(c));
        return out;
    }
    // A found component is a T (its bucket's type is one), so a class derived
    // from Component needs no run-time check; an interface is a cross-cast.
    template <class T>
    static T* CastFound(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    GameObject* Find(const std::string& name) const;

    // Broadcast platform notifications to every live component.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);

    // Systems, created on first use and stepped in creation order. A hook may
    // create a system (the first tween made in a contact callback); the world
    // walks the list by index, so it grows safely and the new one joins the walk.
    template <class T>
    T& GetSystem() {
        auto it = _systemsByType.find(typeid(T));
        if (it != _systemsByType.end()) return *static_cast<T*>(it->second);
        auto system = std::make_unique<T>(*this);
        T* raw = system.get();
        _systemsByType[typeid(T)] = raw;
        _systems.push_back(std::move(system));
        if constexpr (!KeepsSystemBeginFrame<T>) _systemHooks.beginFrame.push_back(raw);
        if constexpr (!KeepsSystemFixedStep<T>) _systemHooks.fixedStep.push_back(raw);
        if constexpr (!KeepsSystemAfterFixedStep<T>) _systemHooks.afterFixedStep.push_back(raw);
        if constexpr (!KeepsSystemAfterRoutines<T>) _systemHooks.afterRoutines.push_back(raw);
        if constexpr (!KeepsSystemOnObjectDeactivated<T>) _systemHooks.objectDeactivated.push_back(raw);
        if constexpr (!KeepsSystemOnObjectDestroyed<T>) _systemHooks.objectDestroyed.push_back(raw);
        if constexpr (!KeepsSystemOnComponentDestroyed<T>) _systemHooks.componentDestroyed.push_back(raw);
        return *raw;
    }

    // The world's own instance of a service whose calls are static (Input,
    // Random, Screen, the service layer's settings, the singletons): made on
    // first use (from the world when T takes one), destroyed with the world
    // after its objects, newest first. A fresh world is a fresh game.
    template <class T>
    T& Local() {
        const size_t slot = kLocalSlot<T>;
        if (slot < _locals.size() && _locals[slot]) [[likely]]
            return *static_cast<T*>(_locals[slot]);
        return MakeLocal<T>(slot);
    }

    // Routines
    Coroutine StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const Coroutine& handle);
    void StopRoutines(Component* owner);
    bool IsRoutineRunning(const Coroutine& handle) const;
    int RoutineCount() const;
    bool StartChildRoutine(Routine::Handle parent, Routine child);  // false: finished at once

    // Changes whenever a component is added or torn down or an object moves
    // in the hierarchy, so a lookup by type or through parents (a canvas's
    // scaler, whether it is a root) may be kept while it stays the same.
    uint64_t structureVersion() const { return _structureVersion; }

private:
    // What objects, components and transforms tell the world of themselves.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void OnComponentAttached(Component* c);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void OnComponentEnabledChanged(Component* c);
    Scene* TargetScene();
    std::unique_ptr<GameObject> Detach(GameObject* go);

    struct RoutineEntry {
        int64_t id;
        Component* owner;
        LifetimeHandle ownerLifetime;
        Routine::Handle handle;
        int64_t parentId = 0;
        bool running = false;
        bool cancelled = false;
    };

    // The live components of one concrete type, in attach order.
    struct TypeBucket {
        std::vector<Component*> members;
    };
    // The buckets whose type is (or derives from) a searched-for type.
    struct TypeQuery {
        std::vector<const TypeBucket*> matched;
        std::vector<const TypeBucket*> unknown;  // empty when last looked at
        size_t seenBuckets = 0;
        uint64_t seenRefills = 0;  // _bucketRefills when the unknown ones were last looked at
    };
    using IsAFunction = bool (*)(const Component*);
    template <class T>
    static bool IsA(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    const std::vector<const TypeBucket*>& BucketsOf(std::type_index type, IsAFunction isA) const;

    static bool IsFindable(const Component* c, bool includeInactive);
    // Component::isActiveAndEnabled, inline for the frame loops, which ask it
    // of every component they might call.
    static bool IsLive(const Component* c);
    // One slot number per type of world-local service, the same in every
    // world, fixed before main (no world exists before it).
    static size_t NextLocalSlot();
    template <class T>
    static inline const size_t kLocalSlot = NextLocalSlot();
    template <class T>
    [[gnu::noinline]] T& MakeLocal(size_t slot) {
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, World&>)
            made = std::make_shared<T>(*this);
        else
            made = std::make_shared<T>();
        T* raw = made.get();
        AdoptLocal(slot, raw, std::move(made));
        return *raw;
    }
    void AdoptLocal(size_t slot, void* raw, std::shared_ptr<void> owner);

    static inline World* s_current = nullptr;
    void CallHook(Component* c, void (Component::*hook)(), const char* hookName);
    // CallHook for a hook named when compiled: a plain virtual call, which the
    // frame loops make inline.
    template <void (Component::*Hook)()>
    void CallFrameHook(Component* c, const char* hookName);
    static void LogHookError(const Component* c, const char* hookName, const std::exception& e);
    void Activate(Component* c);
    void RunPendingStarts();
    void RunUpdates();
    void FixedStep();
    void UpdateRoutines();
    void ResumeRoutine(RoutineEntry& entry);
    bool IsWaitOver(const RoutineEntry& entry) const;
    void FinishRoutine(int64_t id);
    RoutineEntry* FindRoutine(int64_t id);
    std::vector<std::unique_ptr<RoutineEntry>>::iterator RoutineAt(int64_t id);
    void ProcessSceneLoad();
    void ProcessDestroys();
    void TearDown(GameObject* go);
    void TearDownRoots(Scene& scene);
    void TearDownComponent(Component* c);
    void BuildScene(int buildIndex);
    void CompactRegistry();

    std::shared_ptr<IClock> _clock;
    World* _previous;
    int64_t _id;
    TimeState _time;
    double _lastClock = 0.0;
    double _fixedAccumulator = 0.0;

    std::map<int, std::pair<std::string, SceneBuilder>> _sceneBuilders;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    Scene* _sceneUnderConstruction = nullptr;
    int _pendingSceneIndex = -1;
    std::shared_ptr<AsyncOperation> _pendingSceneLoad;
    int64_t _pendingSceneRequestFrame = 0;

    // Components in attach order. A removed one leaves a hole (null), so a
    // walk by index survives hooks that add or remove components; holes are
    // closed between the frame's phases.
    struct ComponentList {
        std::vector<Component*> entries;
        std::vector<uint64_t> serials;  // the serial of each entry, kept when it is removed
        bool hasHoles = false;

        void Add(Component* c);
        void Remove(const Component* c);
        void Compact();
        // Closes the holes, and drops the entries `drop` says to.
        template <class Drop>
        void Compact(Drop&& drop);
    };
    ComponentList _registry;       // every component
    ComponentList _fixedUpdated;   // those whose class has its own FixedUpdate
    ComponentList _updated;        // ... its own Update
    ComponentList _lateUpdated;    // ... its own LateUpdate
    ComponentList _awaitingStart;  // those with any frame hook, not started yet
    uint64_t _nextSerial = 1;
    uint64_t _structureVersion = 1;
    // By the concrete type's type_info, by address: a level makes and tears
    // down thousands of components, and hashing a type's name each time
    // costs more than the rest of the bookkeeping. (A type seen through two
    // type_info objects gets two buckets; searches walk every matching one.)
    std::unordered_map<const std::type_info*, std::unique_ptr<TypeBucket>> _buckets;
    std::vector<const TypeBucket*> _bucketOrder;  // in the order the types first appeared
    uint64_t _bucketRefills = 0;                  // how often an empty bucket got a member
    mutable std::unordered_map<std::type_index, TypeQuery> _queries;
    std::vector<Component*> _pendingAwake;
    // The lists an activity change gathers, kept for the next one: a form
    // switch turns a model of a few dozen components off and another on. A
    // hook that changes activity in turn takes the next set.
    struct ActivityScratch {
        std::vector<Component*> components;
        std::vector<GameObject*> objects;
        std::vector<Ref<Component>> componentRefs;
        std::vector<Ref<GameObject>> objectRefs;
    };
    class ScratchLease;
    std::vector<std::unique_ptr<ActivityScratch>> _activityScratch;
    size_t _activityScratchInUse = 0;
    int _constructionDepth = 0;
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;

    std::vector<std::unique_ptr<RoutineEntry>> _routines;  // in the order they started (by id)
    int64_t _nextRoutineId = 1;

    std::vector<std::unique_ptr<IWorldSystem>> _systems;
    // Per hook, the systems whose class has its own, in creation order.
    struct SystemHooks {
        std::vector<IWorldSystem*> beginFrame, fixedStep, afterFixedStep, afterRoutines, objectDeactivated,
            objectDestroyed, componentDestroyed;
    };
    SystemHooks _systemHooks;
    std::unordered_map<std::type_index, IWorldSystem*> _systemsByType;

    std::vector<void*> _locals;                       // by slot; null until made
    std::vector<std::shared_ptr<void>> _localOwners;  // in the order they were made
};

// Free functions in the spirit of the engine's static Object API.
void Destroy(GameObject* go);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::CurrentOrNull();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}

// A template of objects: a builder that fills a fresh root object.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool ui = false;  // the root gets a RectTransform (templates of UI widgets)
};
// Creates the template's objects under `parent` and runs their Awake and
// OnEnable before returning.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static void LoadScene(int buildIndex);
    static Scene* GetActiveScene();
};

}  // namespace Engine
