#pragma once

#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace QuillmoorSDK {

// Base of the service managers: finds an instance in the loaded scenes, or
// creates one on a new object named after the class. Once an instance has
// been destroyed (the app is shutting down) it hands out nothing more for
// the rest of the run.
template <class T>
class QM_Singleton : public Engine::Component {
public:
    static T* Instance() {
        Engine::World* world = Engine::World::CurrentOrNull();
        if (!world || _quitWorld == world->id()) return nullptr;
        if (!instance) {
            instance = world->FindObjectOfType<T>();
            if (!instance) {
                Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeName<T>());
                instance = go->AddComponent<T>();
            }
        }
        return instance.Get();
    }
    static bool Exists() { return static_cast<bool>(instance); }
    static void Reset() { instance = nullptr; }

    void OnDestroy() override {
        if (auto* world = Engine::World::CurrentOrNull()) _quitWorld = world->id();
    }

protected:
    static inline Engine::Ref<T> instance;

private:
    // The run (world) in which an instance was destroyed; a test's next world
    // starts afresh.
    static inline int64_t _quitWorld = 0;
};

}  // namespace QuillmoorSDK
