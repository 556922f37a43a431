#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The player's preferences in an SQLite database. Every Set is one committed
// transaction in WAL mode with synchronous=NORMAL: once it returns the value
// survives the process being killed; a power cut may lose the commits since
// the last checkpoint, never the database (docs/ARCHITECTURE.md). The WAL is
// checkpointed every few pages and kept small.
// Reads are served from a copy in memory loaded at open, so a Get never
// touches the disk.
//
// A store that cannot be written (a read-only folder, a full disk) still plays
// the saved progress: changes are kept in memory, said once, and saved as
// soon as a later write works again.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    static constexpr const char* FileName = "prefs.sqlite3";

    // Opens or creates the database. A file that is not a readable database
    // is reported (one error line naming the file and SQLite's message),
    // renamed to "<name>.corrupt-<n>" and replaced by an empty database. A
    // database that can be read but not written opens read-only (one
    // warning). Throws std::runtime_error when no database can be read there
    // at all (for example a missing one in an unwritable folder).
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
    // False while changes are kept in memory only.
    bool saving() const { return _db != nullptr && _unsaved.empty() && !_unsavedDeleteAll; }

private:
    void Open();
    void OpenReadOnly();
    void Close();
    void LoadCache();
    sqlite3_stmt* Prepare(const char* sql);
    // Writes every change not saved yet (after `key` changed in the cache).
    void Save(const std::string& key);
    bool WriteUnsaved(std::string& error);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    bool _writable = false;
    sqlite3_stmt* _setInt = nullptr;
    sqlite3_stmt* _deleteKey = nullptr;
    MemoryPreferenceStore _cache;
    std::set<std::string> _unsaved;  // keys changed in memory and not yet on disk
    bool _unsavedDeleteAll = false;
    bool _toldUnsaved = false;
};

}  // namespace Engine
