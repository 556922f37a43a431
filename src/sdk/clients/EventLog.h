#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace QuillmoorSDK {

// One recorded event of an outside service.
struct EventRecord {
    int64_t id = 0;
    std::string service;  // "analytics", "attribution", "game_analytics", ...
    std::string name;
    std::string parameters;  // JSON object text, "{}" when none
    int64_t frame = 0;       // frame of the world that raised it
    double realtime = 0.0;   // seconds since start-up
};

// The local stand-in for the analytics, attribution and game-analytics
// back ends: every event is appended to a SQLite table a developer can
// inspect (`sqlite3 events.db 'select * from events'`). Rows are written
// through prepared statements with bound values only. The browser build has
// no SQLite: it keeps the newest `BrowserCapacity` rows in memory.
class EventLog {
public:
    // ":memory:" keeps the log in memory. A damaged file is moved aside to
    // "<name>.corrupt-<n>" (one error line) and a new log started; a file that
    // cannot be opened otherwise is reported (file and SQLite's message) and
    // the log falls back to memory, leaving the file untouched.
    explicit EventLog(const std::string& path);
    static constexpr size_t BrowserCapacity = 2000;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Append(const std::string& service, const std::string& name,
                const std::string& parametersJson = "{}");
    // Every row of `service` (all rows when empty), oldest first.
    std::vector<EventRecord> Read(const std::string& service = "") const;
    std::vector<std::string> Names(const std::string& service) const;
    const std::string& path() const { return _path; }

private:
    std::string _path;
#ifdef FORMDASH_WEB
    std::deque<EventRecord> _rows;
    int64_t _nextId = 1;
#else
    static bool IsDamage(int code);
    bool Open(const std::string& path);
    bool Recover(const std::string& path);  // moves a damaged file aside and opens a new one
    void Close();

    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
    int _openCode = 0;
    std::string _openError;
    bool _appendFailing = false;
#endif
};

}  // namespace QuillmoorSDK
