/*
 * Judges network reachability from routing tables and interface flags, opens links by spawning a
 * helper program, and keeps a random device identifier in a file. Route text goes through
 * DefaultRouteInterfaces into ReachabilityFrom, which matches the names found there against the
 * interfaces of getifaddrs. With a working ChangeWatch the judgement is cached and made again only
 * after a netlink announcement; otherwise every call reads the tables. Started helpers are
 * remembered by pid and collected later without blocking, at the next OpenURL or in the
 * destructor.
 */
#include "engine/platform/DesktopPlatform.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/internal/PlatformRules.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so the link opener
// inherits the game's environment, including PATH and the desktop session's variables.
extern char** environ;

namespace Engine {

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT: an "unreachable" route

// rfind with position 0 matches only at the start of the name, so "wwan0" counts and "mywwan0"
// does not.
bool IsCarrierInterface(const std::string& name) {
    return name.rfind("wwan", 0) == 0 || name.rfind("ppp", 0) == 0 || name.rfind("rmnet", 0) == 0;
}

// The interfaces that carry a usable default route in one of the kernel's
// routing tables (the text of /proc/net/route or /proc/net/ipv6_route).
std::vector<std::string> DefaultRouteInterfaces(std::string_view table, bool isIpv6) {
    // A name appears once per matching route, so an interface with two default routes is listed
    // twice; the caller only looks names up, so that does no harm.
    std::vector<std::string> found;
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; fields >> field;) f.push_back(field);
        std::string iface, destination, prefix, flagsText;
        if (isIpv6) {
            // dest prefix src prefix next-hop metric refcnt use flags iface
            if (f.size() < 10) continue;
            destination = f[0], prefix = f[1], flagsText = f[8], iface = f[9];
            // The default route is ::/0, written as 32 zeros with prefix length "00". A link-local
            // route with prefix "40" is passed over.
            if (destination != std::string(32, '0') || prefix != "00") continue;
        } else {
            // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
            if (f.size() < 8 || f[0] == "Iface") continue;
            // In the IPv4 table `prefix` receives the hexadecimal netmask, not a length.
            iface = f[0], destination = f[1], flagsText = f[3], prefix = f[7];
            if (destination != "00000000" || prefix != "00000000") continue;
        }
        unsigned flags = 0;
        try {
            // The flags are hexadecimal text in both tables. Text that is no number makes stoul
            // throw, which drops this one route and not the whole table.
            flags = static_cast<unsigned>(std::stoul(flagsText, nullptr, 16));
        } catch (const std::exception&) {
            continue;
        }
        // Flags "0003" have the up bit and no reject bit, so the route counts; "00200200" has the
        // reject bit without the up bit and is dropped.
        if ((flags & kRouteUp) && !(flags & kRouteReject)) found.push_back(iface);
    }
    return found;
}

// getifaddrs lists an interface once per address, so entries are merged by name and a flag seen on
// one entry holds for the interface.
std::vector<DesktopPlatform::Interface> CurrentInterfaces() {
    std::map<std::string, DesktopPlatform::Interface> byName;
    ifaddrs* list = nullptr;
    // An empty list matches no route, so a failure here is judged as NotReachable.
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        auto& item = byName[entry->ifa_name];
        item.name = entry->ifa_name;
        // IFF_UP only says the interface was switched on; IFF_RUNNING is also needed, so that an
        // Ethernet port without a cable does not count as a connection.
        item.isUp = item.isUp || ((entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING));
        item.isLoopback = item.isLoopback || (entry->ifa_flags & IFF_LOOPBACK);
    }
    // The names were copied into strings above, so nothing points into the list any more.
    freeifaddrs(list);
    std::vector<DesktopPlatform::Interface> interfaces;
    for (auto& [name, item] : byName) interfaces.push_back(item);
    return interfaces;
}

// A missing or unreadable table counts as one without routes, so a machine without IPv6 is still
// judged by its IPv4 table.
std::string ReadOrEmpty(const std::filesystem::path& file) {
    try {
        return Files::ReadAll(file).value_or("");
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

// Tells whether the kernel changed a route or an interface since the last
// look, through a netlink socket subscribed to those announcements.
class DesktopPlatform::ChangeWatch {
public:
    ChangeWatch();
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;
    bool IsWatching() const { return _socket >= 0; }
    // Takes every pending announcement; true when there was one or some were
    // lost. A socket that fails stops watching (and counts as a change).
    bool TakeChanges();

private:
    int _socket = -1;
};

DesktopPlatform::DesktopPlatform() : DesktopPlatform(Settings{}) {}

DesktopPlatform::DesktopPlatform(Settings settings) : _settings(std::move(settings)) {
    // A default Settings holds the kernel's paths. If either path differs, no watch is made,
    // because netlink says nothing about changes to other files.
    const Settings kernel;
    if (_settings.ipv4RouteFile == kernel.ipv4RouteFile && _settings.ipv6RouteFile == kernel.ipv6RouteFile)
        _routeWatch = std::make_unique<ChangeWatch>();
}

DesktopPlatform::ChangeWatch::ChangeWatch() {
    // Non-blocking, so TakeChanges can empty the queue and return at once; close-on-exec keeps the
    // descriptor out of the link opener.
    _socket = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (_socket < 0) return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // With _socket back at -1, IsWatching is false and reachability is read on every call
        // instead.
        close(_socket);
        _socket = -1;
    }
}

DesktopPlatform::ChangeWatch::~ChangeWatch() {
    if (_socket >= 0) close(_socket);
}

bool DesktopPlatform::ChangeWatch::TakeChanges() {
    bool changed = false;
    // Only the arrival of a message matters, not its content, so one cut off at the buffer's size
    // is still a valid sign of change.
    char buffer[8192];
    while (_socket >= 0) {
        const ssize_t n = recv(_socket, buffer, sizeof buffer, 0);
        if (n >= 0) {
            changed = true;
            continue;
        }
        if (errno == EINTR) continue;
        // The queue is empty, the normal end of the loop. This has to be tested before `changed`
        // is set below, or every quiet call would report a change.
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        changed = true;
        if (errno == ENOBUFS) continue;  // announcements were lost: read again, keep watching
        // Any other error ends the watch, and the loop with it. This call still reports a change,
        // so the caller drops its cached judgement.
        close(_socket);
        _socket = -1;
    }
    return changed;
}

// Openers still running are not waited for. The destructor is defined here because the unique_ptr
// needs the complete ChangeWatch to delete it.
DesktopPlatform::~DesktopPlatform() { ReapOpeners(); }

NetworkReachability DesktopPlatform::ReachabilityFrom(std::string_view ipv4Routes,
                                                      std::string_view ipv6Routes,
                                                      const std::vector<Interface>& interfaces) {
    // With wwan0 and eth0 both routed and up, wwan0 only sets `carrier` and eth0 then returns
    // ViaLocalArea; with wwan0 alone the answer is ViaCarrier. The order of the names does not
    // change the result.
    std::vector<std::string> routed = DefaultRouteInterfaces(ipv4Routes, false);
    for (auto& name : DefaultRouteInterfaces(ipv6Routes, true)) routed.push_back(std::move(name));
    bool carrier = false;
    for (const std::string& name : routed) {
        auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [&](const Interface& i) { return i.name == name; });
        // The tables and the interface list are read at different moments, so a routed name may
        // have no interface any more; it is skipped.
        if (it == interfaces.end() || !it->isUp || it->isLoopback) continue;
        // A local network wins over the carrier, as a phone prefers its Wi-Fi.
        if (!IsCarrierInterface(name)) return NetworkReachability::ViaLocalArea;
        carrier = true;
    }
    return carrier ? NetworkReachability::ViaCarrier : NetworkReachability::NotReachable;
}

// TakeChanges stands first in the condition, so the first call also empties the queue. That call
// finds no cached judgement and makes one, so the optional is filled when it is dereferenced.
NetworkReachability DesktopPlatform::internetReachability() {
    if (!_routeWatch || !_routeWatch->IsWatching()) return ReadReachability();
    // The announcements are taken before the tables are read, so a change
    // made while they are read is seen at the next call.
    if (_routeWatch->TakeChanges() || !_reachability) _reachability = ReadReachability();
    return *_reachability;
}

NetworkReachability DesktopPlatform::ReadReachability() const {
    return ReachabilityFrom(ReadOrEmpty(_settings.ipv4RouteFile), ReadOrEmpty(_settings.ipv6RouteFile),
                            CurrentInterfaces());
}

void DesktopPlatform::Vibrate(int /*milliseconds*/) {
    throw std::runtime_error("this device has no vibrator");
}

bool DesktopPlatform::IsOpenableUrl(std::string_view url) { return PlatformRules::IsOpenableUrl(url); }

// True means the opener was started, not that a page was shown: its exit status is never looked
// at.
bool DesktopPlatform::OpenURL(const std::string& url) {
    ReapOpeners();
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open \"" + url + "\": only http and https links are opened");
        return false;
    }
    // posix_spawnp wants non-const pointers, hence the casts. The array must end with a null
    // pointer.
    std::vector<char*> argv{const_cast<char*>(_settings.urlOpener.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so a Ctrl+C to the game leaves the browser alone.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group named after the child's own pid; it takes effect only with the
    // flag set above.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // The error comes back as the return value and not in errno, so the message below is built
    // from rc.
    const int rc =
        posix_spawnp(&pid, _settings.urlOpener.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        Log::Warning("cannot open \"" + url + "\": starting " + _settings.urlOpener +
                     " failed: " + std::strerror(rc));
        return false;
    }
    _openers.push_back(pid);
    return true;
}

void DesktopPlatform::ReapOpeners() {
    // waitpid gives 0 while the child runs, its pid once it ended and -1 when there is no such
    // child. Everything but 0 is forgotten, so ended openers do not pile up as zombies.
    std::erase_if(_openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Looks in memory, then in the file, then makes a new identifier. Each path fills _deviceId, so
// the answer stays the same for this object's life.
std::string DesktopPlatform::deviceUniqueIdentifier() {
    if (!_deviceId.empty()) return _deviceId;
    if (_settings.dataDir.empty()) {
        _deviceId = PlatformRules::NewUuid();
        return _deviceId;
    }
    const std::filesystem::path file = _settings.dataDir / DeviceIdFileName;
    try {
        if (auto text = Files::ReadAll(file)) {
            // The file is written with a closing newline, which must go before IsUuid, as that
            // demands exactly 36 characters.
            std::string id = *text;
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
            if (PlatformRules::IsUuid(id)) {
                _deviceId = id;
                return _deviceId;
            }
            // Moved away before the new identifier is written, which would otherwise replace the
            // old content.
            const auto aside = Files::MoveAside(file);
            Log::Warning("the device identifier file " + file.string() +
                         " holds no identifier; moved it to " + aside.string() + " and made a new one");
        }
        // Set before the write, so if writing fails the identifier is already in place and is kept
        // for this run.
        _deviceId = PlatformRules::NewUuid();
        Files::WriteAtomically(file, _deviceId + "\n");
    } catch (const std::exception& e) {
        // Still empty when reading or moving the file threw; after a failed write the identifier
        // made above stays.
        if (_deviceId.empty()) _deviceId = PlatformRules::NewUuid();
        Log::Warning(std::string("cannot keep the device identifier: ") + e.what() +
                     "; it lasts for this run only");
    }
    return _deviceId;
}

}  // namespace Engine
