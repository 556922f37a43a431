/*
 * Stores service events as rows in a SQLite database and reads them back in order of id. The
 * constructor opens the file, recovers from damage or falls back to memory; Append then reuses one
 * prepared insert statement and repeats the recovery if damage turns up later. Open leaves its
 * error code and text in members, from which the next step is chosen and reported. A failed Open
 * may leave a handle behind, so Close must follow before another Open.
 */
#include "sdk/clients/EventLog.h"

#include <sqlite3.h>

#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"

namespace QuillmoorSDK {

namespace {
// An existing table is kept, so a reopened log continues; AUTOINCREMENT never reuses an id, which
// keeps id order equal to insertion order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " service TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL,"
    " frame INTEGER NOT NULL,"
    " realtime REAL NOT NULL)";
}

EventLog::EventLog(const std::string& path) {
    if (Open(path)) return;
    Close();
    if (path != ":memory:" && IsDamage(_openCode) && Recover(path)) return;
    Engine::Log::Error("EventLog: cannot use " + path + ": " + _openError +
                       "; events are kept in memory for this run");
    Close();
    Open(":memory:");
}

EventLog::~EventLog() { Close(); }

bool EventLog::IsDamage(int code) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_INDEX, 779,
    // gives 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool EventLog::Open(const std::string& path) {
    _path = path;
    auto fail = [this](int code) {
        _openCode = code;
        // Copied now, because closing the handle loses its message; without a handle only the
        // code's general text is available.
        _openError = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        return false;
    };
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(_db, 1);
    // Several instances on one folder take turns instead of dropping events.
    sqlite3_busy_timeout(_db, 2000);
    // The schema comes last, so the table is created under the journal settings. With 4096-byte
    // pages, 64 pages are 262144 bytes, the same as the size limit.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "PRAGMA wal_autocheckpoint=64", "PRAGMA journal_size_limit=262144", kSchema})
        if ((rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    // A damaged page is found here, once, rather than on every append.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK)
        return fail(rc);
    rc = sqlite3_step(check);
    const bool ok = rc == SQLITE_ROW &&
                    std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) {
        // A row other than "ok" is a finding, not an SQLite error code, so it is given a code that
        // IsDamage accepts and recovery can start.
        if (rc == SQLITE_ROW) rc = SQLITE_CORRUPT;
        return fail(rc);
    }
    rc = sqlite3_prepare_v2(
        _db, "INSERT INTO events (service, name, parameters, frame, realtime) VALUES (?, ?, ?, ?, ?)", -1,
        &_insert, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return true;
}

bool EventLog::Recover(const std::string& path) {
    // Open overwrites _openError on failure, so the first reason is saved for the messages.
    const std::string reason = _openError;
    Close();
    std::filesystem::path aside;
    try {
        // SQLite finds the side files by name, so they move along; a stale -wal must not meet the
        // new database.
        aside = Engine::Files::MoveAside(path, {"-wal", "-shm"});
    } catch (const std::exception& e) {
        _openError = reason + ", and it could not be moved aside: " + e.what();
        return false;
    }
    if (!Open(path)) return false;
    Engine::Log::Error("EventLog: " + path + " is unreadable (" + reason + "); moved it to " +
                       aside.string() + " and started a new log");
    return true;
}

void EventLog::Close() {
    // The statement goes first, since sqlite3_close refuses while one is unfinalized. The null
    // pointers let Close run twice and make Append return at once until the next Open.
    if (_insert) sqlite3_finalize(_insert);
    if (_db) sqlite3_close(_db);
    _insert = nullptr;
    _db = nullptr;
}

void EventLog::Append(const std::string& service, const std::string& name,
                      const std::string& parametersJson) {
    if (!_insert) return;
    Engine::World* world = Engine::World::CurrentOrNull();
    sqlite3_reset(_insert);
    sqlite3_bind_text(_insert, 1, service.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 3, parametersJson.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(_insert, 4, world ? world->time().frameCount : 0);
    sqlite3_bind_double(_insert, 5, world ? world->clock().Now() : 0.0);
    const int rc = sqlite3_step(_insert);
    // Ends the statement at once, so it holds no lock between appends.
    sqlite3_reset(_insert);
    if (rc == SQLITE_DONE) {
        _appendFailing = false;
        return;
    }
    // Damage found while running: the log is moved aside and started anew.
    if (IsDamage(rc) && _path != ":memory:") {
        _openError = sqlite3_errmsg(_db);
        if (Recover(_path)) {
            // The event that met the damage is written again, now to the new file.
            Append(service, name, parametersJson);
            return;
        }
        Engine::Log::Error("EventLog: cannot use " + _path + ": " + _openError +
                           "; events are kept in memory for this run");
        Close();
        Open(":memory:");
        return;
    }
    // A full disk or a lock held too long: said once until an append works again.
    if (_appendFailing) return;
    _appendFailing = true;
    Engine::Log::Error("EventLog: cannot append to " + _path + ": " + sqlite3_errmsg(_db) +
                       "; events are dropped until writing works again");
}

std::vector<EventRecord> EventLog::Read(const std::string& service) const {
    std::vector<EventRecord> out;
    if (!_db) return out;
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        service.empty()
            ? "SELECT id, service, name, parameters, frame, realtime FROM events ORDER BY id"
            : "SELECT id, service, name, parameters, frame, realtime FROM events WHERE service = ? "
              "ORDER BY id";
    if (sqlite3_prepare_v2(_db, sql, -1, &stmt, nullptr) != SQLITE_OK) return out;
    if (!service.empty()) sqlite3_bind_text(stmt, 1, service.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        EventRecord r;
        r.id = sqlite3_column_int64(stmt, 0);
        // The text columns are NOT NULL in the schema, which lets them be assigned without a null
        // check.
        r.service = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        r.name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        r.parameters = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
        r.frame = sqlite3_column_int64(stmt, 4);
        r.realtime = sqlite3_column_double(stmt, 5);
        out.push_back(std::move(r));
    }
    sqlite3_finalize(stmt);
    return out;
}

std::vector<std::string> EventLog::Names(const std::string& service) const {
    std::vector<std::string> names;
    for (auto& r : Read(service)) names.push_back(r.name);
    return names;
}

}  // namespace QuillmoorSDK
