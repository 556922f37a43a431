#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;
class World;

// A named node of a scene: owns its components and its children.
class GameObject : public Object {
public:
    // Creates an object in the current world: under `parent`, or at the root of
    // the scene being built (or the active scene). `ui` gives it a RectTransform.
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool ui = false);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform* transform() const { return _transform; }
    Scene* scene() const;

    bool activeSelf() const { return _activeSelf; }
    // Kept until any object's activity changes; the frame loops ask it of
    // every component they call, so the kept answer is read inline.
    bool activeInHierarchy() const {
        return _activeVersion == s_activityVersion ? _activeInHierarchy : WorkOutActiveInHierarchy();
    }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), FrameHooksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = As<T>(c.get()); t && !c->_tornDown) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = As<T>(c.get()); t && !c->_tornDown) out.push_back(t);
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->_parent)
            if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    GameObject* parentObject() const { return _parent; }
    bool IsDestroyPending() const { return _destroyPending; }
    // Changes with every change that can change any object's activity in
    // the hierarchy (an own flag, a move in the hierarchy), process-wide.
    static uint64_t activityVersion() { return s_activityVersion; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    GameObject(std::string name, bool ui);
    // The component as a T, or null. A final class has no subclasses, so its
    // type alone answers (much cheaper than a dynamic_cast that fails).
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    void Attach(std::unique_ptr<Component> component, uint8_t frameHooks);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

    // Sets the own flag; every object's activity in the hierarchy is worked
    // out again when next asked.
    void SetActiveSelf(bool active);
    bool WorkOutActiveInHierarchy() const;
    static uint64_t s_activityVersion;  // see activityVersion()

    std::string _name;
    bool _activeSelf = true;
    mutable bool _activeInHierarchy = true;  // as worked out at _activeVersion
    mutable uint64_t _activeVersion = 0;
    bool _destroyPending = false;
    bool _dontDestroyOnLoad = false;
    // Points into _components, which owns it.
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Component>> _components;
    // Declared last and so destroyed first: children go before this object's own components and
    // transform.
    std::vector<std::unique_ptr<GameObject>> _children;
};

// Defined here because Component.h only forward declares GameObject. A component that is not
// attached yet gets nullptr, not a crash.
template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject ? _gameObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace Engine
