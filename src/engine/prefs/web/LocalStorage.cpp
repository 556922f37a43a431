/*
 * Implements IPageStorage on the page's window.localStorage through small JavaScript functions.
 * Each of these catches the browser's exceptions and turns them into a plain result, so none
 * reaches the C++ side. OpenLocalStorage probes the storage once and hands out an object only if
 * the probe succeeds.
 */
#include "engine/prefs/web/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(int, formdash_storage_available, (), {
    try {
        // A real write is tried, because a browser may expose localStorage and still throw when it
        // is used.
        var probe = "formdash.probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A malloc'ed copy of the entry's text, or 0 when there is none.
EM_JS(char*, formdash_storage_get, (const char* name), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(name));
        if (value === null) return 0;
        // UTF-8 bytes plus the terminator: "é" is one JavaScript character but two bytes, so it
        // needs 3.
        var size = lengthBytesUTF8(value) + 1;
        var text = _malloc(size);
        stringToUTF8(value, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, formdash_storage_set, (const char* name, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, formdash_storage_remove, (const char* name), {
    try {
        window.localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});
// clang-format on

namespace Engine {

namespace {

class LocalStorage final : public IPageStorage {
public:
    std::optional<std::string> Get(const std::string& name) override {
        // The buffer comes from malloc on the JavaScript side and is freed here after copying. An
        // entry with empty text still gets a buffer, so it reads as "" and not as nullopt.
        char* text = formdash_storage_get(name.c_str());
        if (!text) return std::nullopt;
        std::string value(text);
        std::free(text);
        return value;
    }
    // False when the browser throws, for example because the quota is used up.
    bool Set(const std::string& name, const std::string& value) override {
        return formdash_storage_set(name.c_str(), value.c_str()) != 0;
    }
    void Remove(const std::string& name) override { formdash_storage_remove(name.c_str()); }
};

}  // namespace

std::shared_ptr<IPageStorage> OpenLocalStorage() {
    if (!formdash_storage_available()) return nullptr;
    return std::make_shared<LocalStorage>();
}

}  // namespace Engine
