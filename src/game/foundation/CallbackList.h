#pragma once

#include <functional>
#include <utility>
#include <vector>

// A list of no-argument callbacks, added and removed by their owner, invoked
// in subscription order. A callback may unsubscribe anyone while the list runs.
class CallbackList {
public:
    void Add(const void* owner, std::function<void()> callback) {
        _entries.push_back({owner, std::move(callback), _nextId++});
    }
    void Remove(const void* owner) {
        std::erase_if(_entries, [&](const Entry& e) { return e.owner == owner; });
    }
    bool Empty() const { return _entries.empty(); }
    size_t Count() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

    void Invoke() {
        // Run over a snapshot of ids so removals during the call are honoured.
        std::vector<long> ids;
        ids.reserve(_entries.size());
        for (auto& e : _entries) ids.push_back(e.id);
        for (long id : ids) {
            for (auto& e : _entries) {
                if (e.id != id) continue;
                auto callback = e.callback;  // the entry may go while it runs
                callback();
                break;
            }
        }
    }

private:
    struct Entry {
        const void* owner;
        std::function<void()> callback;
        long id;
    };
    std::vector<Entry> _entries;
    long _nextId = 1;
};
