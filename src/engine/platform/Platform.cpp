/*
 * Keeps one device per world: Set and Get both work on the slot that Current() returns by
 * reference.
 */
#include "engine/platform/Platform.h"

#include "engine/core/World.h"
#include "engine/platform/TestPlatform.h"

namespace Engine {

namespace {
// The current world's device.
struct CurrentPlatform {
    std::shared_ptr<IPlatform> platform;
};
std::shared_ptr<IPlatform>& Current() { return World::Current().Local<CurrentPlatform>().platform; }
}  // namespace

void Platform::Set(std::shared_ptr<IPlatform> platform) { Current() = std::move(platform); }

IPlatform& Platform::Get() {
    std::shared_ptr<IPlatform>& platform = Current();
    // Stored in the slot, so later calls get this same device until Set replaces it.
    if (!platform) platform = std::make_shared<TestPlatform>();
    return *platform;
}

}  // namespace Engine
