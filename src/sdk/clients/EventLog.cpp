/*
 * Stores events as rows of one SQLite table and reads them back in order. The constructor opens
 * the database and prepares the insert statement that Append reuses for each event, while Read
 * prepares a statement of its own per call. If opening fails, the log starts again in memory; if
 * that fails too, appends are dropped and reads come back empty.
 */
#include "sdk/clients/EventLog.h"

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace QuillmoorSDK {

namespace {
// Existing rows survive a restart, as the table is created only when absent. Ids grow with each
// insert, which makes ordering by id the order of arrival.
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
    if (!Open(path)) {
        // SQLite can hand out a handle even when opening fails, so it is released before `_db` is
        // overwritten by the second attempt.
        Close();
        if (path != ":memory:") Open(":memory:");
    }
}

EventLog::~EventLog() { Close(); }

bool EventLog::Open(const std::string& path) {
    // Set before the attempt, so after a fallback path() returns ":memory:" and not the file asked
    // for.
    _path = path;
    // The steps run left to right and stop at the first failure. The table must exist before the
    // insert is prepared, since SQLite checks table names at that point.
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(
            _db, "INSERT INTO events (service, name, parameters, frame, realtime) VALUES (?, ?, ?, ?, ?)", -1,
            &_insert, nullptr) != SQLITE_OK) {
        Engine::Log::Error("EventLog: cannot use " + path + ": " +
                           (_db ? sqlite3_errmsg(_db) : "out of memory") +
                           "; events are kept in memory for this run");
        return false;
    }
    return true;
}

void EventLog::Close() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements. Clearing both pointers makes a repeated Close harmless.
    if (_insert) sqlite3_finalize(_insert);
    if (_db) sqlite3_close(_db);
    _insert = nullptr;
    _db = nullptr;
}

void EventLog::Append(const std::string& service, const std::string& name,
                      const std::string& parametersJson) {
    if (!_insert) return;
    Engine::World* world = Engine::World::CurrentOrNull();
    // A statement that has been stepped must be reset before it takes new bindings. All five
    // parameters are bound again below, so nothing carries over from the previous event.
    sqlite3_reset(_insert);
    sqlite3_bind_text(_insert, 1, service.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(_insert, 3, parametersJson.c_str(), -1, SQLITE_TRANSIENT);
    // Without a current world the event is still written, with frame 0 and time 0.
    sqlite3_bind_int64(_insert, 4, world ? world->time().frameCount : 0);
    sqlite3_bind_double(_insert, 5, world ? world->clock().Now() : 0.0);
    if (sqlite3_step(_insert) != SQLITE_DONE)
        Engine::Log::Error("EventLog: cannot append to " + _path + ": " + sqlite3_errmsg(_db));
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
        // The schema declares the text columns NOT NULL, which this conversion relies on: a
        // std::string cannot be built from a null pointer.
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

// Keeps duplicates and arrival order, so a name logged twice appears twice.
std::vector<std::string> EventLog::Names(const std::string& service) const {
    std::vector<std::string> names;
    for (auto& r : Read(service)) names.push_back(r.name);
    return names;
}

}  // namespace QuillmoorSDK
