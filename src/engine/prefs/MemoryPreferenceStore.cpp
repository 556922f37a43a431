#include "engine/prefs/MemoryPreferenceStore.h"

namespace Engine {

// A key read as the other type answers with the default, as the platform
// store does.
int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) { _values[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
}

}  // namespace Engine
