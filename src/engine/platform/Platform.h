#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

// The device around the game. Desktop and test implementations sit behind it;
// game code never knows which it has.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual NetworkReachability internetReachability() = 0;
    // Throws std::runtime_error when the device cannot vibrate.
    virtual void Vibrate(int milliseconds) = 0;
    // Opens a link in the user's browser without a shell; false when it could not.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual std::string deviceUniqueIdentifier() = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int targetFrameRate() const = 0;
    virtual void SetVSyncCount(int count) = 0;
    virtual int vSyncCount() const = 0;
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
    virtual bool multiTouchEnabled() const = 0;
};

class Platform {
public:
    static void Set(std::shared_ptr<IPlatform> platform);
    // The current world's; a test platform (online, silent) when none was set.
    static IPlatform& Get();
};

}  // namespace Engine
