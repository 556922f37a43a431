#pragma once

#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace QuillmoorSDK {

// Base of the service managers: finds an instance in the current world, or
// creates one on a new object named after the class. Once an instance has
// been destroyed (the app is shutting down) it hands out nothing more in that
// world; a fresh world starts afresh.
template <class T>
class QM_Singleton : public Engine::Component {
public:
    static T* Instance() {
        Engine::World* world = Engine::World::CurrentOrNull();
        if (!world) return nullptr;
        Remembered& remembered = world->Local<Remembered>();
        if (remembered.isQuit) return nullptr;
        if (!remembered.instance) {
            remembered.instance = world->FindObjectOfType<T>();
            if (!remembered.instance) {
                Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeName<T>());
                remembered.instance = go->AddComponent<T>();
            }
        }
        return remembered.instance.Get();
    }
    static bool Exists() {
        Engine::World* world = Engine::World::CurrentOrNull();
        return world && world->Local<Remembered>().instance;
    }
    static void Reset() { Engine::World::Current().Local<Remembered>().instance = nullptr; }

    void OnDestroy() override { Engine::World::Current().Local<Remembered>().isQuit = true; }

private:
    struct Remembered {
        Engine::Ref<T> instance;
        bool isQuit = false;
    };
};

}  // namespace QuillmoorSDK
