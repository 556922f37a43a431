#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Files.h"

namespace Engine {

namespace {

// What went wrong while opening, with SQLite's code so the caller can tell a
// damaged file from a folder it may not write to.
struct OpenFailure {
    int code;
    std::string message;
};

bool IsDamage(int code) {
    // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* const kMemoryOnly = "progress and settings are kept in memory only for this run";

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    try {
        Open();
        return;
    } catch (const OpenFailure& failure) {
        // The destructor does not run when a constructor throws, so a half-opened handle is
        // released here. The file must also be closed before it is moved.
        Close();
        if (!IsDamage(failure.code))
            throw std::runtime_error("cannot open the preference store " + _file.string() + ": " +
                                     failure.message);
        std::filesystem::path aside;
        try {
            // The -wal and -shm side files belong to the damaged database, so they must not stay
            // behind beside the new one.
            aside = Files::MoveAside(_file, {"-wal", "-shm"});
        } catch (const std::exception& e) {
            throw std::runtime_error("the preference store " + _file.string() + " is unreadable (" +
                                     failure.message + ") and could not be moved aside: " + e.what());
        }
        Log::Error("the preference store " + _file.string() + " is unreadable (" + failure.message +
                   "); moved it to " + aside.string() + " and started from the defaults");
    }
    // Reached only after a damaged file was moved aside. A second failure of whatever kind is
    // final, so there is no retry loop.
    try {
        Open();
    } catch (const OpenFailure& failure) {
        Close();
        throw std::runtime_error("cannot create the preference store " + _file.string() + ": " +
                                 failure.message);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

std::shared_ptr<IPreferenceStore> SqlitePreferenceStore::OpenInDataFolder(
    const std::string& explicitDataDir) {
    std::string error;
    std::filesystem::path folder = DataPaths::Prepare(explicitDataDir, error);
    if (folder.empty()) {
        Log::Error(error);
        Log::Warning(kMemoryOnly);
        return std::make_shared<MemoryPreferenceStore>();
    }
    try {
        return std::make_shared<SqlitePreferenceStore>(folder / FileName);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        Log::Warning(kMemoryOnly);
        return std::make_shared<MemoryPreferenceStore>();
    }
}

void SqlitePreferenceStore::Open() {
    int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails; it holds the message and still
    // has to be closed. Without a handle only the generic text for the code is left.
    if (rc != SQLITE_OK) throw OpenFailure{rc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(_db, 1);
    // Another instance of the game on the same folder holds the lock only for
    // the moment of one write.
    sqlite3_busy_timeout(_db, 2000);
    auto exec = [this](const char* sql) {
        char* message = nullptr;
        int code = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            // The text is copied first because SQLite allocated the message and it must be freed
            // before the throw leaves.
            std::string text = message ? message : sqlite3_errstr(code);
            sqlite3_free(message);
            throw OpenFailure{code, text};
        }
    };
    // Opening does not yet read the file, so content that is no database shows up only once
    // statements run.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // The value column has no declared type, so SQLite converts nothing: the string "42" stays
    // text and the integer 42 stays an integer. LoadCache relies on this to choose between
    // SetString and SetInt.
    exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");

    // A damaged page would otherwise surface in the middle of a race; check
    // the small file once, at start.
    sqlite3_stmt* check = Prepare("PRAGMA quick_check");
    std::string verdict;
    // A sound file yields the single row "ok"; otherwise each row describes a problem, and they
    // are joined with "; ". The statement itself still ends normally, so the damage code has to be
    // supplied below.
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const char* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (line && std::string_view(line) != "ok")
            verdict += (verdict.empty() ? "" : "; ") + std::string(line);
    }
    // Finalized before either throw, because Close knows only the three member statements and an
    // open one would keep the database from closing.
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) throw OpenFailure{rc, sqlite3_errmsg(_db)};
    if (!verdict.empty()) throw OpenFailure{SQLITE_CORRUPT, verdict};

    // One statement serves both new and existing keys. The setters bind the key as parameter 1 and
    // the value as parameter 2.
    _setValue = Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value");
    _deleteKey = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
    LoadCache();
}

void SqlitePreferenceStore::Close() {
    // Statements go before the connection, since sqlite3_close refuses while one is open.
    // Finalizing null does nothing, and the pointers are reset, so Close also works after an Open
    // that stopped halfway and can be called again.
    for (sqlite3_stmt** statement : {&_setValue, &_deleteKey, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) throw OpenFailure{rc, sqlite3_errmsg(_db)};
    return statement;
}

void SqlitePreferenceStore::LoadCache() {
    // An earlier Open may have failed partway through loading; its rows must not mix with those of
    // the replacement database.
    _cache.DeleteAll();
    sqlite3_stmt* all = Prepare("SELECT key, value FROM prefs");
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        switch (sqlite3_column_type(all, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(all, 1);
                // For example, 3000000000 exceeds 2147483647, so it is not cached and GetInt
                // returns the caller's default. The row itself stays in the database.
                if (value < std::numeric_limits<int32_t>::min() ||
                    value > std::numeric_limits<int32_t>::max()) {
                    Log::Warning("preference \"" + key + "\" in " + _file.string() + " holds " +
                                 std::to_string(value) + ", outside 32 bits; it reads as the default");
                    break;
                }
                _cache.SetInt(key, static_cast<int32_t>(value));
                break;
            }
            case SQLITE_TEXT:
                _cache.SetString(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 1)),
                                                  static_cast<size_t>(sqlite3_column_bytes(all, 1))));
                break;
            default:
                Log::Warning("preference \"" + key + "\" in " + _file.string() +
                             " is neither an integer nor a string; it reads as the default");
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) throw OpenFailure{rc, sqlite3_errmsg(_db)};
}

// Runs a statement whose parameters are already bound and leaves it ready for the next use,
// whether it succeeded or not. Failure is logged and returned, not thrown.
bool SqlitePreferenceStore::Step(sqlite3_stmt* statement, const char* action, const std::string& key) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // Drops the pointers into the caller's strings, which are bound without a copy and may be gone
    // after the call.
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    // The running game keeps the value in memory; only saving it failed.
    std::string what = std::string("cannot ") + action + (key.empty() ? "" : " \"" + key + "\"");
    Log::Error(what + " in the preference store " + _file.string() + ": " + sqlite3_errmsg(_db));
    return false;
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) {
    return _cache.GetInt(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return _cache.GetString(key, defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    // SQLITE_STATIC makes SQLite use the caller's bytes directly, which works because key outlives
    // the Step call.
    sqlite3_bind_text(_setValue, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_setValue, 2, value);
    // The result is ignored on purpose: the cache takes the value even if saving failed, so this
    // run sees it while the next run reads the old one.
    Step(_setValue, "save", key);
    _cache.SetInt(key, value);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    sqlite3_bind_text(_setValue, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(_setValue, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Step(_setValue, "save", key);
    _cache.SetString(key, value);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    sqlite3_bind_text(_deleteKey, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // Deleting a key that has no row also ends in SQLITE_DONE, so it counts as success.
    Step(_deleteKey, "delete", key);
    _cache.DeleteKey(key);
}

void SqlitePreferenceStore::DeleteAll() {
    // The empty key makes Step leave the quoted name out of its error message.
    Step(_deleteAll, "delete every preference", {});
    _cache.DeleteAll();
}

}  // namespace Engine
