#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Base of everything that lives in a scene. The lifetime token lets weak
// references (Ref<T>) notice when the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int64_t GetInstanceID() const { return _instanceId; }
    const std::shared_ptr<const bool>& LifetimeToken() const { return _alive; }

private:
    int64_t _instanceId;
    std::shared_ptr<const bool> _alive;
};

}  // namespace Engine
