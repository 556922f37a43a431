/*
 * Answers a component's questions through its game object, and passes enable changes and routine
 * calls on to the current world. An unattached component has no transform and an empty name.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string empty;
    return _gameObject ? _gameObject->name() : empty;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already changed here, so the world sees the new state.
    if (auto* world = World::CurrentOrNull()) world->OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !_tornDown && _gameObject && _gameObject->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
    // _enabled is not checked: a disabled component on an active object can still start routines.
    if (!_gameObject || !_gameObject->activeInHierarchy() || _tornDown) {
        Log::Warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return World::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& handle) {
    if (auto* world = World::CurrentOrNull()) world->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (auto* world = World::CurrentOrNull()) world->StopRoutines(this);
}

}  // namespace Engine
