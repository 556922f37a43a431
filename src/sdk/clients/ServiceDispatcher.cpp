/*
 * Queues callbacks with a due time in the current world and runs the due ones when a frame begins.
 */
#include "sdk/clients/ServiceDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace QuillmoorSDK {

void ServiceDispatcher::Post(double delaySeconds, std::function<void()> callback) {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) {
        Engine::Log::Warning("ServiceDispatcher: no world to deliver a service answer to; dropped");
        return;
    }
    world->GetSystem<ServiceDispatcher>().Enqueue(delaySeconds, std::move(callback));
}

void ServiceDispatcher::Enqueue(double delaySeconds, std::function<void()> callback) {
    // A negative delay counts as zero. The running order number breaks ties between equal due
    // times.
    _pending.push_back(
        {_world.time().unscaledTime + std::max(0.0, delaySeconds), _nextOrder++, std::move(callback)});
}

void ServiceDispatcher::BeginFrame() {
    // The small margin keeps rounding in the sum of time and delay from pushing an answer one
    // frame later.
    const double now = _world.time().unscaledTime + 1e-9;
    // Due entries leave _pending before a callback runs, so a callback may post again without
    // disturbing the loop; even with zero delay its answer waits for the next BeginFrame.
    std::vector<Entry> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& entry : due) entry.callback();
}

}  // namespace QuillmoorSDK
