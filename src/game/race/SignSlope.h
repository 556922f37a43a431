#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

// A sign beside the track whose look follows the player's skin group.
class SignSlope : public Engine::Component {
public:
    void Awake() override;

    // One material per skin group, indexed by the group.
    std::vector<Engine::MaterialPtr> _materials;
};
