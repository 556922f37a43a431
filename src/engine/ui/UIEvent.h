#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A list of callbacks a widget invokes (a button's onClick, a slider's
// onValueChanged). AddListener returns an id for RemoveListener. Listeners
// added or removed while the event runs take effect on the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        const int id = ++_nextId;
        _listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        const auto listeners = _listeners;
        for (const auto& entry : listeners) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 0;
};

}  // namespace Engine
