#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

namespace Engine {

// Named text entries that outlive the page: the browser's local storage
// (prefs/web/LocalStorage.cpp), or a map in tests.
class IPageStorage {
public:
    virtual ~IPageStorage() = default;
    virtual std::optional<std::string> Get(const std::string& name) = 0;
    // False when the browser refused (storage full, or turned off).
    virtual bool Set(const std::string& name, const std::string& value) = 0;
    virtual void Remove(const std::string& name) = 0;
};

// The player's preferences in the browser: one JSON object of key → integer
// or string under the entry EntryName, rewritten on every Set and Delete, so
// a value survives a reload or a closed tab once the call returned. Reads come
// from a copy in memory loaded at construction. An entry that is not such an
// object is copied to "<EntryName>.corrupt-<n>" (the first free n) and
// removed, with one error line, and the store starts from the defaults; a
// single value of another type reads as the default, with a warning, and is
// kept as it is until the game sets or deletes its key.
class BrowserPreferenceStore final : public IPreferenceStore {
public:
    static constexpr const char* EntryName = "formdash.prefs";

    explicit BrowserPreferenceStore(std::shared_ptr<IPageStorage> storage);

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) override {
        return _cache.GetInt(key, defaultValue);
    }
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override {
        return _cache.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override { return _cache.HasKey(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    void Load();
    void Save();

    std::shared_ptr<IPageStorage> _storage;
    MemoryPreferenceStore _cache;
    std::map<std::string, std::string> _foreign;  // key -> JSON text of a value of another type
    bool _saveFailed = false;                     // reported once, not on every Set
};

}  // namespace Engine
