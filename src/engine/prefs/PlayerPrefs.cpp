/*
 * Keeps the process-wide store behind PlayerPrefs; Store creates an in-memory one when the slot is
 * empty, also after SetStore was given null.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace Engine {

namespace {
std::shared_ptr<IPreferenceStore>& Current() {
    static std::shared_ptr<IPreferenceStore> store;
    return store;
}
}  // namespace

void PlayerPrefs::SetStore(std::shared_ptr<IPreferenceStore> store) { Current() = std::move(store); }

IPreferenceStore& PlayerPrefs::Store() {
    if (!Current()) Current() = std::make_shared<MemoryPreferenceStore>();
    return *Current();
}

}  // namespace Engine
