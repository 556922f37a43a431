#include "engine/core/World.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace Engine {

namespace {
// The current world's binding. The store itself (a file, the page's storage)
// outlives the world: the next world bound to it reads what this one saved.
struct BoundStore {
    std::shared_ptr<IPreferenceStore> store;
};
std::shared_ptr<IPreferenceStore>& Current() { return World::Current().Local<BoundStore>().store; }
}  // namespace

void PlayerPrefs::SetStore(std::shared_ptr<IPreferenceStore> store) { Current() = std::move(store); }

IPreferenceStore& PlayerPrefs::Store() {
    std::shared_ptr<IPreferenceStore>& store = Current();
    if (!store) store = std::make_shared<MemoryPreferenceStore>();
    return *store;
}

}  // namespace Engine
