#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace Engine {
class MeshRenderer;
}

// Keeps every body-coloured part of a form model on the material of its main
// body mesh. The form swaps that one mesh's material for the skin and zoo
// level; the other parts follow it here, after the frame's updates.
class BodyMaterialLink : public Engine::Component {
public:
    void LateUpdate() override;

    Engine::Ref<Engine::MeshRenderer> _source;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _targets;

private:
    Engine::MaterialPtr _applied;
};
