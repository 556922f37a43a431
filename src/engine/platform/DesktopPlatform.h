#pragma once

#include <sys/types.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"

namespace Engine {

// The device as a desktop computer sees it.
class DesktopPlatform final : public IPlatform {
public:
    struct Settings {
        // Folder of the device identifier file; empty keeps the identifier
        // for this run only.
        std::filesystem::path dataDir;
        // Program that opens a link in the user's browser, found on PATH.
        std::string urlOpener = "xdg-open";
        // The kernel's routing tables, read to judge reachability.
        std::filesystem::path ipv4RouteFile = "/proc/net/route";
        std::filesystem::path ipv6RouteFile = "/proc/net/ipv6_route";
    };

    DesktopPlatform();
    explicit DesktopPlatform(Settings settings);
    ~DesktopPlatform() override;

    // Judged from the machine's own state, without sending anything: online
    // when an interface that is up and not loopback carries a default route.
    // Mobile-broadband interfaces (wwan*, ppp*) count as the carrier. The
    // kernel's tables are read again only after it announces a change of a
    // route or an interface (the game asks every frame); tables read from
    // other files are read on every call.
    NetworkReachability internetReachability() override;
    // A desktop has no vibrator: always throws std::runtime_error.
    void Vibrate(int milliseconds) override;
    // Accepts only http and https links (anything else is refused with a
    // warning) and starts the opener with the link as its one argument,
    // never through a shell, without waiting for it.
    bool OpenURL(const std::string& url) override;
    // A random UUID made on first use and kept in the data folder.
    std::string deviceUniqueIdentifier() override;

    // Stored for the window, which applies them.
    void SetTargetFrameRate(int fps) override { _fps = fps; }
    int targetFrameRate() const override { return _fps; }
    void SetVSyncCount(int count) override { _vsync = count; }
    int vSyncCount() const override { return _vsync; }
    void SetMultiTouchEnabled(bool enabled) override { _multiTouch = enabled; }
    bool multiTouchEnabled() const override { return _multiTouch; }

    struct Interface {
        std::string name;
        bool isUp = false;
        bool isLoopback = false;
    };
    // The judgement itself, from the text of the two routing tables and the
    // interfaces' flags.
    static NetworkReachability ReachabilityFrom(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                                const std::vector<Interface>& interfaces);
    static bool IsOpenableUrl(std::string_view url);
    static constexpr const char* DeviceIdFileName = "device-id";

private:
    void ReapOpeners();
    NetworkReachability ReadReachability() const;

    class ChangeWatch;

    Settings _settings;
    std::unique_ptr<ChangeWatch> _routeWatch;          // only for the kernel's own tables
    std::optional<NetworkReachability> _reachability;  // the last judgement, while nothing changed
    std::string _deviceId;
    std::vector<pid_t> _openers;  // started link openers not yet reaped
    int _fps = -1;
    int _vsync = 1;
    bool _multiTouch = true;
};

}  // namespace Engine
