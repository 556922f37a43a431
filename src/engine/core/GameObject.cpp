/*
 * Builds game objects, links them into the hierarchy and tells the current world when components
 * attach or activity changes. Children are owned by their parent and roots by their scene, while
 * each object owns its components, the transform first.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

GameObject::GameObject(std::string name, bool ui) : _name(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (ui)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    // The transform skips Attach, so its back pointer is set here and Create reports it to the
    // world.
    t->_gameObject = this;
    _transform = t.get();
    // Room for the transform and one more: most objects carry one component
    // (a part's renderer, a collider), and the list then never grows, in
    // the allocation one pointer would take.
    _components.reserve(2);
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, bool ui) {
    World& world = World::Current();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), ui));
    GameObject* raw = go.get();
    if (parent) {
        raw->_parent = parent->gameObject();
        raw->_parent->_children.push_back(std::move(go));
    } else {
        raw->_scene = world.TargetScene();
        raw->_scene->_roots.push_back(std::move(go));
    }
    // Reported only after linking, so the world finds the object already in its parent or scene.
    world.OnComponentAttached(raw->_transform);
    return raw;
}

Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (go->_parent) go = go->_parent;
    // Create sets the scene on roots only, hence the climb to the topmost parent.
    return go->_scene;
}

uint64_t GameObject::s_activityVersion = 1;

bool GameObject::WorkOutActiveInHierarchy() const {
    _activeInHierarchy = _activeSelf && (!_parent || _parent->activeInHierarchy());
    // Stamps the cached answer with the version it was worked out for; SetActiveSelf moves the
    // version on at each change.
    _activeVersion = s_activityVersion;
    return _activeInHierarchy;
}

void GameObject::SetActiveSelf(bool active) {
    _activeSelf = active;
    ++s_activityVersion;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool parentActive = !_parent || _parent->activeInHierarchy();
    SetActiveSelf(active);
    // Under an inactive parent the object is inactive either way, so only its own flag changes and
    // the world is not told.
    if (!parentActive) return;
    if (active)
        World::Current().OnActivated(this);
    else
        World::Current().OnDeactivated(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_frameHooks = frameHooks;
    _components.push_back(std::move(component));
    World::Current().OnComponentAttached(raw);
}

}  // namespace Engine
