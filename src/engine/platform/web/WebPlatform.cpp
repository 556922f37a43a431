/*
 * Answers for the device through small JavaScript functions that call the browser's navigator and
 * window. Links pass the shared URL rule before they reach the browser. The device identifier is
 * cached in memory and backed by the page's storage when there is one.
 */
#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/internal/PlatformRules.h"
#include "engine/prefs/BrowserPreferenceStore.h"

// clang-format off
EM_JS(int, formdash_online, (), { return navigator.onLine ? 1 : 0; });

// Turns both a missing function and a thrown error into 0, so no JavaScript exception crosses into
// C++; Vibrate makes a C++ exception of it.
EM_JS(int, formdash_vibrate, (int milliseconds), {
    if (typeof navigator.vibrate !== "function") return 0;
    try {
        navigator.vibrate(milliseconds);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The pointer arrives as a number, an address in the module's memory, so UTF8ToString has to build
// the JavaScript string.
EM_JS(void, formdash_open_link, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

namespace Engine {

WebPlatform::WebPlatform(std::shared_ptr<IPageStorage> storage) : _storage(std::move(storage)) {}

NetworkReachability WebPlatform::internetReachability() {
    // navigator.onLine does not tell Wi-Fi from mobile data, so ViaCarrier is never reported here.
    return formdash_online() ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}

void WebPlatform::Vibrate(int milliseconds) {
    if (!formdash_vibrate(milliseconds)) throw std::runtime_error("this browser cannot vibrate");
}

bool WebPlatform::OpenURL(const std::string& url) {
    if (!PlatformRules::IsOpenableUrl(url)) {
        Log::Warning("refused to open \"" + url + "\": only http and https links are opened");
        return false;
    }
    // "noopener" makes window.open answer null even when the tab opened.
    formdash_open_link(url.c_str());
    // True means the browser was asked; whether a tab appeared is not known.
    return true;
}

std::string WebPlatform::deviceUniqueIdentifier() {
    if (!_deviceId.empty()) return _deviceId;
    if (_storage) {
        // A stored text that is no UUID is treated like a missing one and overwritten below.
        if (auto kept = _storage->Get(DeviceIdEntry); kept && PlatformRules::IsUuid(*kept)) {
            _deviceId = *kept;
            return _deviceId;
        }
    }
    _deviceId = PlatformRules::NewUuid();
    // The identifier is already set, so a refused write costs only its permanence.
    if (!_storage || !_storage->Set(DeviceIdEntry, _deviceId))
        Log::Warning("cannot keep the device identifier in the page's storage; it lasts for this visit only");
    return _deviceId;
}

}  // namespace Engine
