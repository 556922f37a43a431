#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace QuillmoorSDK {

// A multicast callback list. Handlers are called in the order they were
// added; a handler may add or remove handlers (also itself) while the list
// is being invoked: removed handlers are not called again, added ones wait
// for the next invocation.
template <class... Args>
class QM_Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int64_t;

    Id Add(Handler handler) {
        const Id id = ++_nextId;
        _handlers.push_back({id, std::move(handler)});
        return id;
    }
    void Remove(Id id) {
        for (auto& entry : _handlers)
            if (entry.id == id) entry.handler = nullptr;
    }
    void Clear() {
        for (auto& entry : _handlers) entry.handler = nullptr;
    }
    bool HasHandlers() const {
        for (auto& entry : _handlers)
            if (entry.handler) return true;
        return false;
    }
    void Invoke(Args... args) {
        const size_t count = _handlers.size();
        ++_depth;
        for (size_t i = 0; i < count; ++i) {
            if (!_handlers[i].handler) continue;
            Handler handler = _handlers[i].handler;  // survives a Remove during the call
            handler(args...);
        }
        if (--_depth == 0) Compact();
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return !e.handler; });
    }
    std::vector<Entry> _handlers;
    Id _nextId = 0;
    int _depth = 0;
};

}  // namespace QuillmoorSDK
