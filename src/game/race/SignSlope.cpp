#include "game/race/SignSlope.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/UserData.h"

void SignSlope::Awake() {
    Engine::MeshRenderer* mesh = GetComponent<Engine::MeshRenderer>();
    if (!mesh || _materials.empty()) return;
    const int skin = UserData::CurrentSkin();
    if (skin < 0 || skin >= static_cast<int>(_materials.size())) {
        // One material per skin group is the author's job; keep the sign's
        // own look rather than read past the table.
        Engine::Log::Warning("SignSlope " + name() + ": no material for skin group " + std::to_string(skin));
        return;
    }
    mesh->sharedMaterial = _materials[static_cast<size_t>(skin)];
}
