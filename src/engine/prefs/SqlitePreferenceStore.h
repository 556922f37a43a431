#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The player's preferences in an SQLite database. Every Set is one committed
// transaction in WAL mode with synchronous=NORMAL: once it returns the value
// survives the process being killed (a power cut may lose the last commits).
// Reads are served from a copy in memory loaded at open, so a Get never
// touches the disk.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    static constexpr const char* FileName = "prefs.sqlite3";

    // Opens or creates the database. A file that is not a readable database
    // is reported (one error line naming the file and SQLite's message),
    // renamed to "<name>.corrupt-<n>" and replaced by an empty database.
    // Throws std::runtime_error when no database can be opened there at all
    // (for example an unwritable folder).
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // The game's store: FileName in the data folder that DataPaths resolves
    // from `explicitDataDir`. When the folder cannot be created or the
    // database cannot be opened, logs the error and a warning and returns an
    // in-memory store, so the game still starts (without saving).
    static std::shared_ptr<IPreferenceStore> OpenInDataFolder(const std::string& explicitDataDir = "");

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override { return _cache.HasKey(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    const std::filesystem::path& file() const { return _file; }

private:
    void Open();
    void Close();
    void LoadCache();
    sqlite3_stmt* Prepare(const char* sql);
    bool Step(sqlite3_stmt* statement, const char* action, const std::string& key);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _setValue = nullptr;
    sqlite3_stmt* _deleteKey = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    MemoryPreferenceStore _cache;
};

}  // namespace Engine
