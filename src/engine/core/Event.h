#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A list of handlers invoked in the order they were added: a widget's
// onClick, a service's callbacks, the game's event hub. A handler is removed
// by the id Add returned, or with every other handler of the same owner.
//
// The rule while the list runs: a handler removed during a call is not
// called later in that call (a handler may remove itself, or the list may be
// cleared); a handler added during a call runs from the next call on.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int64_t;

    Id Add(Handler handler) { return Add(nullptr, std::move(handler)); }
    Id Add(const void* owner, Handler handler) {
        const Id id = ++_nextId;
        if (!handler) return id;  // nothing to call
        _entries.push_back({id, owner, std::move(handler)});
        ++_live;
        return id;
    }
    void Remove(Id id) {
        RemoveWhere([id](const Entry& e) { return e.id == id; });
    }
    // Removes every handler added with this owner.
    void Remove(const void* owner) {
        if (owner) RemoveWhere([owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() {
        RemoveWhere([](const Entry&) { return true; });
    }

    int Count() const { return _live; }
    bool Empty() const { return _live == 0; }

    void Invoke(Args... args) {
        // Only the handlers present at the start take part; removed ones are
        // emptied in place and dropped when the outermost call ends.
        const size_t count = _entries.size();
        ++_depth;
        for (size_t i = 0; i < count; ++i) {
            if (!_entries[i].handler) continue;
            Handler handler = _entries[i].handler;  // survives its own removal
            handler(args...);
        }
        if (--_depth == 0 && _live != static_cast<int>(_entries.size()))
            std::erase_if(_entries, [](const Entry& e) { return !e.handler; });
    }

private:
    struct Entry {
        Id id;
        const void* owner;
        Handler handler;
    };

    template <class Match>
    void RemoveWhere(Match match) {
        for (Entry& e : _entries)
            if (e.handler && match(e)) {
                e.handler = nullptr;
                --_live;
            }
        if (_depth == 0) std::erase_if(_entries, [](const Entry& e) { return !e.handler; });
    }

    std::vector<Entry> _entries;
    Id _nextId = 0;
    int _live = 0;
    int _depth = 0;
};

}  // namespace Engine
