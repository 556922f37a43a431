#include "engine/core/Object.h"

#include <vector>

namespace Engine {

namespace {

int64_t g_nextInstanceId = 1;

// The lifetime table: a generation per slot and the slots free for reuse.
// Objects come and go by the thousand with each level, so a slot is reused
// instead of a counted flag allocated per object. Never freed: objects may
// still go while the program's statics are torn down.
struct LifetimeTable {
    std::vector<uint32_t> generations{UINT32_MAX};  // slot 0: reserved
    std::vector<uint32_t> free;
};
LifetimeTable& Table() {
    static auto* table = new LifetimeTable;
    return *table;
}

}  // namespace

Object::Object() : _instanceId(g_nextInstanceId++) {
    LifetimeTable& table = Table();
    uint32_t slot;
    if (!table.free.empty()) {
        slot = table.free.back();
        table.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(table.generations.size());
        table.generations.push_back(0);
        LifetimeHandle::s_generations = table.generations.data();
    }
    _lifetime = LifetimeHandle(slot, table.generations[slot]);
}

Object::~Object() {
    LifetimeTable& table = Table();
    const uint32_t generation = ++table.generations[_lifetime._slot];
    // A slot whose generations ran out is retired, so no old handle can
    // match a later object there.
    if (generation != UINT32_MAX) table.free.push_back(_lifetime._slot);
}

}  // namespace Engine
