/*
 * Holds the one platform the process uses; Get fills an empty slot with a TestPlatform, so setting
 * null brings that default back.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/TestPlatform.h"

namespace Engine {

namespace {
std::shared_ptr<IPlatform>& Current() {
    static std::shared_ptr<IPlatform> platform;
    return platform;
}
}  // namespace

void Platform::Set(std::shared_ptr<IPlatform> platform) { Current() = std::move(platform); }

IPlatform& Platform::Get() {
    if (!Current()) Current() = std::make_shared<TestPlatform>();
    return *Current();
}

}  // namespace Engine
