#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// The key-value store of the player's progress and settings: 32-bit integers
// and strings under string keys, with a caller-given default for a missing key.
// Every Set is durable when it returns.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

// The store the game reads through, as the engine's static PlayerPrefs: the
// one bound to the current world (a fresh world has an empty in-memory one).
class PlayerPrefs {
public:
    static void SetStore(std::shared_ptr<IPreferenceStore> store);
    static IPreferenceStore& Store();  // an in-memory store when none was set

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
};

}  // namespace Engine
