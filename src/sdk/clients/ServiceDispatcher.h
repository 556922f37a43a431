#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace QuillmoorSDK {

// Delivers the answers of the service clients on the main thread, at the start
// of a frame, after a delay in seconds of real (unscaled) time, the way the
// outside libraries hand their results back. Answers that are due in the same
// frame run in the order they were posted. Being a system of its world, the
// pending answers vanish with the world.
class ServiceDispatcher final : public Engine::IWorldSystem {
public:
    explicit ServiceDispatcher(Engine::World& world) : _world(world) {}

    // Posts to the current world; without one the answer is dropped with a warning.
    static void Post(double delaySeconds, std::function<void()> callback);

    void Enqueue(double delaySeconds, std::function<void()> callback);
    void BeginFrame() override;
    size_t PendingCount() const { return _pending.size(); }

private:
    struct Entry {
        double due;
        int64_t order;
        std::function<void()> callback;
    };
    Engine::World& _world;
    std::vector<Entry> _pending;
    int64_t _nextOrder = 0;
};

}  // namespace QuillmoorSDK
