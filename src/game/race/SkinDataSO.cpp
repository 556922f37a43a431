/*
 * Looks up a skin's materials and pictures, all through one clamped read. With three entries,
 * index 7 gives entry 2 and -1 gives entry 0.
 */
#include "game/race/SkinDataSO.h"

#include <algorithm>

#include "game/foundation/Utils.h"

namespace {

template <class T>
T Clamped(const std::vector<T>& table, int index) {
    // An empty table must leave first: its upper bound would be -1, below the lower bound clamp
    // requires.
    if (table.empty()) return nullptr;
    return table[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(table.size()) - 1))];
}

}  // namespace

Engine::MaterialPtr SkinDataSO::GetMaterial() const {
    return GetMaterial(Utils::GetAnimalLevel(_animalType));
}
Engine::MaterialPtr SkinDataSO::GetMaterial(int level) const { return Clamped(_materials, level); }
SpritePtr SkinDataSO::GetPreview() const { return GetPreview(Utils::GetAnimalLevel(_animalType)); }
SpritePtr SkinDataSO::GetPreview(int level) const { return Clamped(_previews, level); }
SpritePtr SkinDataSO::GetUnlockIcon(int index) const { return Clamped(_unlockIcons, index); }
