#pragma once

#include <map>
#include <memory>
#include <string>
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

// Everything that lives: scenes, objects, the frame clock, routines and the
// systems. One world is current at a time (the game's, or a test's).
class World {
public:
    explicit World(std::shared_ptr<IClock> clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();
    // Unique for the process, so per-run state can tell worlds apart.
    int64_t id() const { return _id; }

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

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : _registry)
            if (auto* t = dynamic_cast<T*>(c); t && IsFindable(c, includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : _registry)
            if (auto* t = dynamic_cast<T*>(c); t && IsFindable(c, includeInactive)) out.push_back(t);
        return out;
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
        return *raw;
    }

    // Routines
    Coroutine StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const Coroutine& handle);
    void StopRoutines(Component* owner);
    bool IsRoutineRunning(const Coroutine& handle) const;
    int RoutineCount() const;
    bool StartChildRoutine(Routine::Handle parent, Routine child);  // false: finished at once

    // Internal, for GameObject/Component.
    void OnComponentAttached(Component* c);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void OnComponentEnabledChanged(Component* c);
    Scene* TargetScene();
    bool IsConstructing() const { return _constructionDepth > 0; }
    std::unique_ptr<GameObject> Detach(GameObject* go);

private:
    struct RoutineEntry {
        int64_t id;
        Component* owner;
        std::weak_ptr<const bool> ownerToken;
        Routine::Handle handle;
        int64_t parentId = 0;
        bool running = false;
        bool cancelled = false;
    };

    static bool IsFindable(const Component* c, bool includeInactive);
    void CallHook(Component* c, void (Component::*hook)(), const char* hookName);
    void Activate(Component* c);
    void RunPendingStarts();
    void FixedStep();
    void UpdateRoutines();
    void ResumeRoutine(RoutineEntry& entry);
    bool IsWaitOver(const RoutineEntry& entry) const;
    void FinishRoutine(int64_t id);
    RoutineEntry* FindRoutine(int64_t id);
    void ProcessSceneLoad();
    void ProcessDestroys();
    void TearDown(GameObject* go);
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

    std::vector<Component*> _registry;  // creation order; null = removed
    bool _registryDirty = false;
    std::vector<Component*> _pendingAwake;
    int _constructionDepth = 0;
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;

    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    std::unordered_map<void*, int64_t> _routineByFrame;
    int64_t _nextRoutineId = 1;

    std::vector<std::unique_ptr<IWorldSystem>> _systems;
    std::unordered_map<std::type_index, IWorldSystem*> _systemsByType;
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
