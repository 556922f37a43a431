#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class CinemachineVirtualCamera;

// The enabled virtual cameras of the world, in the order they were enabled,
// so the brain can pick one without searching the scene every frame.
class VirtualCameraRegistry final : public IWorldSystem {
public:
    explicit VirtualCameraRegistry(World&) {}

    int64_t Add(CinemachineVirtualCamera* camera) {
        if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
        return ++_activations;
    }
    void Remove(CinemachineVirtualCamera* camera) {
        _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), camera), _cameras.end());
    }
    const std::vector<CinemachineVirtualCamera*>& cameras() const { return _cameras; }

private:
    std::vector<CinemachineVirtualCamera*> _cameras;
    int64_t _activations = 0;
};

}  // namespace Engine
