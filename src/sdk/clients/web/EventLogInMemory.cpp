// The event log of the browser build: no SQLite there, so the newest rows are
// kept in memory for as long as the page is open.
#include "engine/core/World.h"
#include "sdk/clients/EventLog.h"

namespace QuillmoorSDK {

EventLog::EventLog(const std::string& path) : _path(path) {}

EventLog::~EventLog() = default;

void EventLog::Append(const std::string& service, const std::string& name,
                      const std::string& parametersJson) {
    Engine::World* world = Engine::World::CurrentOrNull();
    EventRecord row;
    row.id = _nextId++;
    row.service = service;
    row.name = name;
    row.parameters = parametersJson;
    row.frame = world ? world->time().frameCount : 0;
    row.realtime = world ? world->clock().Now() : 0.0;
    _rows.push_back(std::move(row));
    if (_rows.size() > BrowserCapacity) _rows.pop_front();
}

std::vector<EventRecord> EventLog::Read(const std::string& service) const {
    std::vector<EventRecord> out;
    for (const EventRecord& row : _rows)
        if (service.empty() || row.service == service) out.push_back(row);
    return out;
}

std::vector<std::string> EventLog::Names(const std::string& service) const {
    std::vector<std::string> names;
    for (const EventRecord& row : _rows)
        if (service.empty() || row.service == service) names.push_back(row.name);
    return names;
}

}  // namespace QuillmoorSDK
