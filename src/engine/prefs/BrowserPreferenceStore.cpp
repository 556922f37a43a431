/*
 * Keeps preferences in a memory cache and mirrors them to one JSON entry of the page's storage.
 * Load fills the cache once at construction; each setter and delete then changes the cache and
 * calls Save, which rewrites the whole entry. Values the cache cannot hold travel beside it as
 * JSON text in _foreign, and a key is in one of the two, not both. Giving up _storage is how the
 * store turns saving off.
 */
#include "engine/prefs/BrowserPreferenceStore.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

// `storage` must not be null, as Load reads from it at once.
BrowserPreferenceStore::BrowserPreferenceStore(std::shared_ptr<IPageStorage> storage)
    : _storage(std::move(storage)) {
    Load();
}

void BrowserPreferenceStore::Load() {
    const std::optional<std::string> text = _storage->Get(EntryName);
    // No entry yet, as on a first visit: the cache stays empty and reads give their defaults.
    if (!text) return;
    // The last argument turns parse exceptions off. Bad text gives a discarded value, which is no
    // object, so one test catches both broken JSON and JSON of another kind.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        // Keep the damaged text for whoever wants to look at it.
        std::string aside;
        // With ".corrupt-1" taken, the copy goes to ".corrupt-2", so an earlier one is not
        // overwritten.
        for (int n = 1;; ++n) {
            aside = std::string(EntryName) + ".corrupt-" + std::to_string(n);
            if (!_storage->Get(aside)) break;
        }
        if (!_storage->Set(aside, *text)) {
            Log::Error("the preference store (local storage \"" + std::string(EntryName) +
                       "\") is unreadable and could not be copied aside; it is kept, and this run starts "
                       "from the defaults without saving");
            _saveFailed = true;
            // Without storage Save returns at once, which keeps the damaged entry from being
            // replaced by this run's values.
            _storage.reset();
            return;
        }
        // Removed only after the copy succeeded, so the text exists somewhere at every moment.
        _storage->Remove(EntryName);
        Log::Error("the preference store (local storage \"" + std::string(EntryName) + "\") is unreadable (" +
                   (document.is_discarded() ? "not JSON" : "not a JSON object") + "); moved it to \"" +
                   aside + "\" and started from the defaults");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            _cache.SetString(key, value.get<std::string>());
        } else if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            // Goes to the cache directly; the store's own SetInt would rewrite the entry for each
            // key while it is still being loaded.
            _cache.SetInt(key, static_cast<int32_t>(value.get<int64_t>()));
        } else {
            // For example 3000000000, true or 1.5. Such a key is not in the cache, so HasKey says
            // false.
            Log::Warning("preference \"" + key + "\" in local storage holds " + value.dump() +
                         ", not a 32-bit integer or a string; it reads as the default");
            _foreign[key] = value.dump();  // written back as it was, until the game sets the key
        }
    }
}

void BrowserPreferenceStore::Save() {
    if (!_storage) return;  // a damaged entry that could not be moved aside is never overwritten
    nlohmann::json document = nlohmann::json::object();
    // The texts came from dump(), so they parse again without error.
    for (const auto& [key, text] : _foreign) document[key] = nlohmann::json::parse(text);
    for (const auto& [key, value] : _cache.values()) {
        if (const auto* number = std::get_if<int32_t>(&value))
            document[key] = *number;
        else
            document[key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a string is replaced rather than refused.
    if (_storage->Set(EntryName, document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        // A success arms the error again, so a later failure is reported anew.
        _saveFailed = false;
    } else if (!_saveFailed) {
        _saveFailed = true;
        Log::Error(
            "the browser refused to save the preferences (local storage full or turned off); "
            "changes are kept for this visit only");
    }
}

void BrowserPreferenceStore::SetInt(const std::string& key, int32_t value) {
    _foreign.erase(key);
    _cache.SetInt(key, value);
    Save();
}

void BrowserPreferenceStore::SetString(const std::string& key, const std::string& value) {
    _foreign.erase(key);
    _cache.SetString(key, value);
    Save();
}

// Without the erase, Save would write a foreign value back and the key would survive its deletion.
void BrowserPreferenceStore::DeleteKey(const std::string& key) {
    _foreign.erase(key);
    _cache.DeleteKey(key);
    Save();
}

// The entry stays in storage as an empty object.
void BrowserPreferenceStore::DeleteAll() {
    _foreign.clear();
    _cache.DeleteAll();
    Save();
}

}  // namespace Engine
