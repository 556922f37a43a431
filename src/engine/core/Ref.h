#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// A weak handle to a scene object or component, or to a component seen through
// one of its interfaces (so lower code may keep a link to an upper component it
// knows only by interface). It reads as empty once its target has been
// destroyed, so it is safe to keep across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _lifetime(other.Lifetime()), _target(other.Get()) {}

    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    T* Get() const { return _lifetime.alive() ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    LifetimeHandle Lifetime() const { return _lifetime; }

private:
    void Reset(T* target) {
        _target = target;
        _lifetime = {};
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            _lifetime = static_cast<const Object*>(target)->Lifetime();
        } else if (const auto* object = dynamic_cast<const Object*>(target)) {
            _lifetime = object->Lifetime();
        } else {
            _target = nullptr;  // not a component: nothing says when it goes
        }
    }

    LifetimeHandle _lifetime;
    T* _target = nullptr;
};

}  // namespace Engine
