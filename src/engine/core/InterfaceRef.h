#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace Engine {

// A weak handle to a component seen through one of its interfaces: like
// Ref<T>, it reads as empty once the component has been destroyed, so lower
// code may keep a link to an upper component it knows only by interface.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(I* target) { Reset(target); }

    InterfaceRef& operator=(I* target) {
        Reset(target);
        return *this;
    }

    I* Get() const { return _token.expired() ? nullptr : _target; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    void Reset(I* target) {
        _target = target;
        _token.reset();
        // The implementation is a component: its lifetime token says when the link goes stale.
        if (const auto* object = dynamic_cast<const Object*>(target))
            _token = object->LifetimeToken();
        else
            _target = nullptr;
    }

    std::weak_ptr<const bool> _token;
    I* _target = nullptr;
};

}  // namespace Engine
