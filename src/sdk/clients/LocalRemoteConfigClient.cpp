/*
 * Serves configuration values in two stages, so that new values take effect at a moment the caller
 * picks. FetchAsync reads the file into _fetched, ActivateAsync copies that over _active, and
 * GetValue looks in _active and then in the defaults. Both calls answer through ServiceDispatcher,
 * and the outcome of a fetch is read from Info.
 */
#include "sdk/clients/LocalRemoteConfigClient.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"
#include "sdk/clients/ServiceDispatcher.h"

namespace QuillmoorSDK {

namespace {
// Without a world the time reads as 0, so callers need no check of their own.
double Now() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->clock().Now() : 0.0;
}

}  // namespace

// The expiration argument is ignored; SetMinimumFetchInterval governs throttling. done runs after
// success, failure or the loss of the client, so callers have to look at Info.
void LocalRemoteConfigClient::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void()> done) {
    _info.status = LastFetchStatus::Pending;
    ServiceDispatcher::Post(_fetchDelay, [self = weak_from_this(), done = std::move(done)] {
        if (auto client = self.lock()) client->CompleteFetch();
        done();
    });
}

void LocalRemoteConfigClient::CompleteFetch() {
    const double now = Now();
    // Tested when the fetch completes, not when it is asked for. With a success at 100 and an
    // interval of 60, a fetch completing at 159 is throttled and one at 160 reads the file. Failed
    // fetches leave fetchTime alone and so never extend the wait.
    if (_minimumInterval > 0 && _hasFetched && now < _info.fetchTime + _minimumInterval) {
        _info.status = LastFetchStatus::Failure;
        _info.reason = FetchFailureReason::Throttled;
        _info.throttledEndTime = _info.fetchTime + _minimumInterval;
        return;
    }
    auto fail = [&](const std::string& problem) {
        _info.status = LastFetchStatus::Failure;
        _info.reason = FetchFailureReason::Error;
        // Remembering the last problem keeps a repeated fetch of the same broken file from filling
        // the log.
        if (problem != _lastProblem)
            Engine::Log::Warning(problem + "; the stored remote values stay in force");
        _lastProblem = problem;
    };
    std::ifstream in(_file, std::ios::binary);
    if (!in) return fail("Remote values file " + _file + " cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::shared_ptr<const Engine::ContentDocument> document;
    try {
        document = Engine::ContentDocument::Parse(buffer.str(), _file);
    } catch (const Engine::ContentError& e) {
        return fail(std::string("Remote values file ") + e.what());
    }
    const auto& root = document->json();
    if (!root.is_object())
        return fail("Remote values file " + _file + " must hold a JSON object of key/value pairs");

    // Cleared only once the file has parsed as an object, so a failed fetch also leaves values
    // that still wait for activation.
    _fetched.clear();
    for (auto& [key, value] : root.items()) {
        ConfigValue v;
        v.source = ValueSource::RemoteValue;
        if (value.is_boolean()) {
            v.kind = ConfigValue::Kind::Boolean;
            v.boolean = value.get<bool>();
        } else if (value.is_number()) {
            v.kind = ConfigValue::Kind::Number;
            v.number = value.get<double>();
        } else if (value.is_string()) {
            v.kind = ConfigValue::Kind::String;
            v.text = value.get<std::string>();
        } else {
            v.kind = ConfigValue::Kind::None;  // the reader reports it against the key's type
        }
        _fetched[key] = std::move(v);
    }
    _fetchedPending = true;
    _hasFetched = true;
    // Forgetting the problem lets the same failure be logged again if it returns after a success.
    _lastProblem.clear();
    _info.status = LastFetchStatus::Success;
    _info.fetchTime = now;
}

void LocalRemoteConfigClient::ActivateAsync(std::function<void(bool activated)> done) {
    ServiceDispatcher::Post(0.0, [self = weak_from_this(), done = std::move(done)] {
        auto client = self.lock();
        // True once per successful fetch: a second activation with no new fetch between answers
        // false and leaves _active alone.
        const bool activated = client && client->_fetchedPending;
        // The whole map is replaced, so a key that has gone from the file falls back to its
        // default.
        if (activated) client->_active = client->_fetched;
        if (client) client->_fetchedPending = false;
        done(activated);
    });
}

// An active entry hides the default even when its kind is None. A key found in neither map gives a
// default-constructed ConfigValue.
ConfigValue LocalRemoteConfigClient::GetValue(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) return it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) {
        // The copy is stamped as a default here, whatever source the caller of SetDefaults left in
        // it.
        ConfigValue v = it->second;
        v.source = ValueSource::DefaultValue;
        return v;
    }
    return {};
}

}  // namespace QuillmoorSDK
