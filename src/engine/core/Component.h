#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Routine;
class Coroutine;
struct Collision;

// Base of every behaviour. The engine calls the hooks in the frame order
// written down in docs/ARCHITECTURE.md.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not yet torn down.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed routines owned by this component. Starting runs the routine up to
    // its first wait at once. Fails (with a warning, returning an empty
    // handle) when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& handle);
    void StopAllCoroutines();

    // Engine hooks; override what the behaviour needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

    // The frame hooks a class overrides; the world calls only those (and
    // Start before the first of them). Worked out from the class itself when
    // the component is added (FrameHooksOf).
    enum FrameHook : uint8_t { kStart = 1, kFixedUpdate = 2, kUpdate = 4, kLateUpdate = 8 };
    uint8_t frameHooks() const { return _frameHooks; }

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableState = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _destroyPending = false;
    bool _tornDown = false;
    uint8_t _frameHooks = 0;
    uint32_t _routineCount = 0;  // the world's routines it owns, so stopping none costs no search
    uint64_t _serial = 0;        // the world's attach order
};

// A hook of T is its own (or a base's below Component) unless `&T::hook`
// names Component's: an override out of reach (protected or private) or an
// overload set counts as overridden too, which only costs a call.
template <class T>
concept KeepsComponentStart = requires {
    { &T::Start } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept KeepsComponentFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept KeepsComponentUpdate = requires {
    { &T::Update } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept KeepsComponentLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
};

template <class T>
constexpr uint8_t FrameHooksOf() {
    return (KeepsComponentStart<T> ? 0 : Component::kStart) |
           (KeepsComponentFixedUpdate<T> ? 0 : Component::kFixedUpdate) |
           (KeepsComponentUpdate<T> ? 0 : Component::kUpdate) |
           (KeepsComponentLateUpdate<T> ? 0 : Component::kLateUpdate);
}

}  // namespace Engine
