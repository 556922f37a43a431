/*
 * Numbers objects upward from 1 and gives each its own lifetime token.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++), _alive(std::make_shared<const bool>(true)) {}

Object::~Object() = default;

}  // namespace Engine
