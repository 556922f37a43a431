#pragma once

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace Engine {

class IPageStorage;

// The device as a page in a phone's browser sees it.
class WebPlatform final : public IPlatform {
public:
    static constexpr const char* DeviceIdEntry = "formdash.device-id";

    // `storage` keeps the device identifier; nullptr keeps it for this visit.
    explicit WebPlatform(std::shared_ptr<IPageStorage> storage);

    // The browser's own judgement (navigator.onLine); nothing is sent.
    NetworkReachability internetReachability() override;
    // navigator.vibrate where the browser has it; throws where it has not.
    void Vibrate(int milliseconds) override;
    // http and https links only, in a new tab that cannot reach back to the game.
    bool OpenURL(const std::string& url) override;
    // A random UUID made on the first visit and kept in the page's storage.
    std::string deviceUniqueIdentifier() override;

    // Stored for the page's loop, which applies the frame rate.
    void SetTargetFrameRate(int fps) override { _fps = fps; }
    int targetFrameRate() const override { return _fps; }
    void SetVSyncCount(int count) override { _vsync = count; }
    int vSyncCount() const override { return _vsync; }
    void SetMultiTouchEnabled(bool enabled) override { _multiTouch = enabled; }
    bool multiTouchEnabled() const override { return _multiTouch; }

private:
    std::shared_ptr<IPageStorage> _storage;
    std::string _deviceId;
    int _fps = -1;
    int _vsync = 1;
    bool _multiTouch = true;
};

}  // namespace Engine
