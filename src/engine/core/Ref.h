#pragma once

#include <memory>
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
    Ref(const Ref<U>& other) : _token(other.Token()), _target(other.Get()) {}

    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    T* Get() const { return _token.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    const std::weak_ptr<const bool>& Token() const { return _token; }

private:
    void Reset(T* target) {
        _target = target;
        _token.reset();
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            _token = static_cast<const Object*>(target)->LifetimeToken();
        } else if (const auto* object = dynamic_cast<const Object*>(target)) {
            _token = object->LifetimeToken();
        } else {
            _target = nullptr;  // not a component: nothing says when it goes
        }
    }

    std::weak_ptr<const bool> _token;
    T* _target = nullptr;
};

}  // namespace Engine
