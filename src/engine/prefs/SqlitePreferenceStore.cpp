/*
 * Keeps preferences in an SQLite table and mirrors them in a memory cache that answers the reads.
 * The constructor opens and checks the database, then fills the cache; a damaged file is moved
 * aside and replaced, an unwritable one is opened read-only. A change goes to the cache first, is
 * noted as unsaved and is then written together with whatever earlier writes failed. The unsaved
 * set holds keys and not values, so a retry writes what the cache holds at that moment. Failures
 * travel as OpenFailure, which the constructor turns into std::runtime_error and the writing
 * methods into a log line.
 */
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

// Extended result codes carry the primary one in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT. Without the mask such a file would pass for one that is merely
// unwritable.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* const kMemoryOnly = "progress and settings are kept in memory only for this run";

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    try {
        Open();
        LoadCache();
        return;
    } catch (const OpenFailure& failure) {
        // The destructor does not run when a constructor throws, so the failure paths close the
        // handle themselves. It must also be closed before the file is renamed.
        Close();
        if (!IsDamage(failure.code)) {
            // Readable but not writable (a read-only folder, a full disk): the
            // saved progress still plays.
            try {
                OpenReadOnly();
                LoadCache();
            } catch (const OpenFailure&) {
                Close();
                throw std::runtime_error("cannot open the preference store " + _file.string() + ": " +
                                         failure.message);
            }
            Log::Warning("the preference store " + _file.string() + " cannot be written (" + failure.message +
                         "); the saved progress plays and changes are kept in memory until saving works");
            // The warning above counts as the notice: a failing Save stays quiet, and the first
            // one that works logs that saving is back.
            _toldUnsaved = true;
            return;
        }
        std::filesystem::path aside;
        try {
            // The WAL and its index belong to the old file; left under the same name, they would
            // be taken for the new database's own.
            aside = Files::MoveAside(_file, {"-wal", "-shm"});
        } catch (const std::exception& e) {
            throw std::runtime_error("the preference store " + _file.string() + " is unreadable (" +
                                     failure.message + ") and could not be moved aside: " + e.what());
        }
        Log::Error("the preference store " + _file.string() + " is unreadable (" + failure.message +
                   "); moved it to " + aside.string() + " and started from the defaults");
    }
    // Reached only after a damaged file was moved aside, so this creates an empty database. A
    // second failure is not retried.
    try {
        Open();
        LoadCache();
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

namespace {

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // Copied before sqlite3_free, since the exception outlives SQLite's buffer.
        std::string text = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        throw OpenFailure{code, text};
    }
}

// A damaged page would otherwise surface in the middle of a race; the small
// file is checked once, at open.
void QuickCheck(sqlite3* db) {
    // A sound database yields the single row "ok"; otherwise the rows name problems and are joined
    // with "; ". They arrive under a successful result code, so the failure is given
    // SQLITE_CORRUPT here, which makes IsDamage true and lets the constructor replace the file.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) throw OpenFailure{rc, sqlite3_errmsg(db)};
    std::string verdict;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const char* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (line && std::string_view(line) != "ok")
            verdict += (verdict.empty() ? "" : "; ") + std::string(line);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) throw OpenFailure{rc, sqlite3_errmsg(db)};
    if (!verdict.empty()) throw OpenFailure{SQLITE_CORRUPT, verdict};
}

// A file name as the path of an SQLite URI.
std::string UriPath(const std::filesystem::path& file) {
    std::string out;
    for (char c : std::filesystem::absolute(file).string()) {
        // Unescaped, these would start an escape, the query or a fragment. `#` is 0x23, so a
        // folder `a#b` becomes `a%23b`.
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789abcdef";
            out += '%';
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// A throw leaves the connection half set up, so callers follow it with Close, which also releases
// the handle a failed sqlite3_open_v2 may return. `_writable` is set last, once the table and both
// statements exist.
void SqlitePreferenceStore::Open() {
    int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw OpenFailure{rc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(_db, 1);
    // Another instance of the game on the same folder holds the lock only for
    // the moment of one write.
    sqlite3_busy_timeout(_db, 2000);
    Exec(_db, "PRAGMA journal_mode=WAL");
    Exec(_db, "PRAGMA synchronous=NORMAL");
    // A handful of small values: checkpoint every few pages and cut the WAL
    // back, so a long session never grows it.
    Exec(_db, "PRAGMA wal_autocheckpoint=16");
    Exec(_db, "PRAGMA journal_size_limit=65536");
    Exec(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    QuickCheck(_db);
    // Moves what an earlier run left in the WAL into the database and empties the WAL. The result
    // is ignored: commits that could not be moved stay readable in the WAL.
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Serves strings as well as integers: the value column has no declared type, so SQLite stores
    // each value with the type it was bound with.
    _setInt = Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value");
    _deleteKey = Prepare("DELETE FROM prefs WHERE key = ?1");
    _writable = true;
}

void SqlitePreferenceStore::OpenReadOnly() {
    // Without write access the WAL index may not be creatable; an immutable
    // open still reads the database itself.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        Close();
        const std::string uri = "file:" + UriPath(_file) + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) continue;
        sqlite3_extended_result_codes(_db, 1);
        try {
            QuickCheck(_db);
            return;
        } catch (const OpenFailure& failure) {
            // Opening alone does not read the content, so an unusable file shows up in QuickCheck.
            // Damage is passed on at once, as the second mode would read the same file; other
            // failures of the first mode lead to the second.
            if (IsDamage(failure.code) || std::string_view(mode) == "?immutable=1") throw;
        }
    }
    throw OpenFailure{SQLITE_CANTOPEN, "cannot be read"};
}

void SqlitePreferenceStore::Close() {
    // Statements go first, because sqlite3_close refuses a connection that still has some.
    // Finalizing a null statement does nothing, so Close may run at any stage of a failed open,
    // and repeatedly.
    for (sqlite3_stmt** statement : {&_setInt, &_deleteKey}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    _writable = false;
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) throw OpenFailure{rc, sqlite3_errmsg(_db)};
    return statement;
}

void SqlitePreferenceStore::LoadCache() {
    _cache.DeleteAll();
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) {
        // A read-only database that never had the table: nothing saved yet.
        if (!_writable &&
            std::string_view(sqlite3_errmsg(_db)).find("no such table") != std::string_view::npos)
            return;
        throw OpenFailure{rc, sqlite3_errmsg(_db)};
    }
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        switch (sqlite3_column_type(all, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(all, 1);
                // SQLite integers have up to 64 bits. 2147483647 is loaded, 2147483648 is skipped:
                // its key counts as missing, and the row stays on disk until a later change
                // overwrites or deletes it.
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

// Writes the pending changes as one transaction: either all of them are committed, or the pending
// state stays as it was for the next try and `error` says why.
bool SqlitePreferenceStore::WriteUnsaved(std::string& error) {
    if (!_writable) {
        // Space may have come back, or the folder become writable.
        Close();
        try {
            // The cache is not reloaded after reopening: it is newer than the file, and loading
            // would discard the changes still waiting.
            Open();
        } catch (const OpenFailure& failure) {
            Close();
            error = failure.message;
            return false;
        }
    }
    // Resets and unbinds even after a failed step, so the statement can be used again and keeps no
    // pointer to a key or text.
    auto step = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) throw OpenFailure{rc, sqlite3_errmsg(_db)};
    };
    try {
        // Takes the write lock up front, so waiting for another instance happens here. It stands
        // outside the inner try because a failed BEGIN leaves nothing to roll back.
        Exec(_db, "BEGIN IMMEDIATE");
        try {
            // The wipe comes first, because the set holds only changes made after it. If DeleteAll
            // and then SetInt("laps", 3) both fail to save, the next write empties the table and
            // then inserts "laps"; the other order would lose it.
            if (_unsavedDeleteAll) Exec(_db, "DELETE FROM prefs");
            for (const std::string& key : _unsaved) {
                // A key absent from the cache was deleted, so it gets the delete statement.
                // SQLITE_STATIC means SQLite does not copy the bytes; the set and the cache stay
                // unchanged until the step is done.
                const MemoryPreferenceStore::Value* value = _cache.Find(key);
                sqlite3_stmt* statement = value ? _setInt : _deleteKey;
                sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (const auto* number = value ? std::get_if<int32_t>(value) : nullptr)
                    sqlite3_bind_int(statement, 2, *number);
                else if (const auto* text = value ? std::get_if<std::string>(value) : nullptr)
                    sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()),
                                      SQLITE_STATIC);
                step(statement);
            }
            Exec(_db, "COMMIT");
        } catch (const OpenFailure&) {
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const OpenFailure& failure) {
        error = failure.message;
        return false;
    }
    _unsaved.clear();
    _unsavedDeleteAll = false;
    return true;
}

void SqlitePreferenceStore::Save(const std::string& key) {
    // A key changed ten times during an outage is still written once, with its latest value.
    _unsaved.insert(key);
    std::string error;
    if (WriteUnsaved(error)) {
        if (_toldUnsaved) Log::Info("the preference store " + _file.string() + " saves again");
        _toldUnsaved = false;
        return;
    }
    // The running game keeps the value in memory; saving is tried again on
    // the next change. Said once per outage, not on every write.
    if (_toldUnsaved) return;
    _toldUnsaved = true;
    Log::Error("cannot save \"" + key + "\" in the preference store " + _file.string() + ": " + error +
               "; changes are kept in memory and saved when writing works again");
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t defaultValue) {
    return _cache.GetInt(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return _cache.GetString(key, defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
    _cache.SetInt(key, value);
    Save(key);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    _cache.SetString(key, value);
    Save(key);
}

// Goes through Save like a Set: WriteUnsaved finds no value for the key and removes the row.
void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    _cache.DeleteKey(key);
    Save(key);
}

void SqlitePreferenceStore::DeleteAll() {
    _cache.DeleteAll();
    // Earlier single changes are void once everything goes; the flag alone now stands for them.
    _unsaved.clear();
    _unsavedDeleteAll = true;
    std::string error;
    if (WriteUnsaved(error) || _toldUnsaved) return;
    _toldUnsaved = true;
    Log::Error("cannot delete every preference in " + _file.string() + ": " + error +
               "; changes are kept in memory and saved when writing works again");
}

}  // namespace Engine
