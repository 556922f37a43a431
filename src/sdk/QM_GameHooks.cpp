/*
 * Hands out the hook table kept in the current world's local storage.
 */
#include "sdk/QM_GameHooks.h"

#include "engine/core/World.h"

namespace QuillmoorSDK {

QM_GameHooks& QM_GameHooks::Get() { return Engine::World::Current().Local<QM_GameHooks>(); }

}  // namespace QuillmoorSDK
