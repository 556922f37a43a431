#pragma once

#include <map>
#include <variant>

#include "engine/prefs/PreferenceStore.h"

namespace Engine {

// A store that lives only as long as the process: for tests and as the
// fallback before a real store is set.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override { return _values.count(key) > 0; }
    void DeleteKey(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }

    using Value = std::variant<int32_t, std::string>;
    const Value* Find(const std::string& key) const {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Value>& values() const { return _values; }

private:
    std::map<std::string, Value> _values;
};

}  // namespace Engine
