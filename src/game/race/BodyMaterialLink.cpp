/*
 * Copies the source's material to the targets only when it differs from the last one applied; a
 * missing source or target is skipped.
 */
#include "game/race/BodyMaterialLink.h"

#include "engine/render/MeshRenderer.h"

void BodyMaterialLink::LateUpdate() {
    Engine::MeshRenderer* source = _source.Get();
    if (!source || source->sharedMaterial == _applied) return;
    _applied = source->sharedMaterial;
    for (auto& target : _targets)
        if (Engine::MeshRenderer* renderer = target.Get()) renderer->sharedMaterial = _applied;
}
