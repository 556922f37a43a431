/*
 * Checks how DesktopPlatform judges the network, opens links and keeps a device identifier.
 * Reachability is tested first as a function of route table text and an interface list, then
 * through instances that read files or the kernel's tables. Tests that need files work in a
 * TempDir and fill in a Settings object before they construct the platform from it. Link opening
 * is observed from outside: a small script takes the opener's place and writes down what it was
 * given, and the test polls for that record.
 */
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopPlatform.h"

using namespace Engine;

namespace {

// Column titles in the layout of Linux's /proc/net/route. Ipv4Route writes its tab-separated
// fields in the same order, so the two must change together.
const char* const kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Destination and mask are eight hex digits in the little-endian byte order of the kernel's table:
// a /24 mask reads 00FFFFFF, not FFFFFF00. Bit 1 of the flags means the route is up and bit 2 that
// it uses a gateway, so 0003 is a working default route and 0002 one that is down.
std::string Ipv4Route(const std::string& iface, const std::string& destination, const std::string& flags,
                      const std::string& mask) {
    return iface + "\t" + destination + "\t0101A8C0\t" + flags + "\t0\t0\t100\t" + mask + "\t0\t0\t0\n";
}

// One row in the layout of /proc/net/ipv6_route, which has no header line and puts the interface
// last. The prefix length is hexadecimal too: "40" is a 64-bit prefix.
std::string Ipv6Route(const std::string& destination, const std::string& prefix, const std::string& flags,
                      const std::string& iface) {
    return destination + " " + prefix +
           " 00000000000000000000000000000000 00 fe800000000000000000000000000001 " +
           "00000400 00000001 00000000 " + flags + " " + iface + "\n";
}

// As a destination with prefix "00" this matches every address, which makes the row a default
// route.
const std::string kZero6(32, '0');

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as
// written for the exact comparisons below.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits (bounded) for a file that a started process writes.
bool WaitForFile(const std::filesystem::path& file) {
    // 500 tries with 10 ms between them allow about five seconds before giving up.
    for (int i = 0; i < 500; ++i) {
        // Existence alone is not enough: the shell creates the file before printf fills it. "end"
        // is the last thing the script writes, so the lines before it are there too.
        if (std::filesystem::exists(file) && ReadFile(file).find("end") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(DesktopPlatform, ReachabilityFromRoutesAndInterfaces) {
    using R = NetworkReachability;
    // Each entry is a name, whether it is up, and whether it is loopback. wlan0 is the one that is
    // down, and tun9 is left out on purpose for the unknown interface row.
    const std::vector<DesktopPlatform::Interface> interfaces{
        {"lo", true, true}, {"eth0", true, false}, {"wlan0", false, false}, {"wwan0", true, false}};
    // In the row where the local network wins, the carrier's route comes first, so taking the
    // first usable route would fail it. In the IPv6 rows, flag 0200 marks a rejecting route, which
    // must not count even when the up bit is set, as in 00000201.
    struct Case {
        const char* label;
        std::string ipv4, ipv6;
        R expected;
    } cases[] = {
        {"default route on a wired interface",
         kRouteHeader + Ipv4Route("eth0", "00000000", "0003", "00000000"), "", R::ViaLocalArea},
        {"only a local subnet", kRouteHeader + Ipv4Route("eth0", "0001A8C0", "0001", "00FFFFFF"), "",
         R::NotReachable},
        {"default route down", kRouteHeader + Ipv4Route("eth0", "00000000", "0002", "00000000"), "",
         R::NotReachable},
        {"default route on an interface that is down",
         kRouteHeader + Ipv4Route("wlan0", "00000000", "0003", "00000000"), "", R::NotReachable},
        {"default route on loopback", kRouteHeader + Ipv4Route("lo", "00000000", "0003", "00000000"), "",
         R::NotReachable},
        {"unknown interface", kRouteHeader + Ipv4Route("tun9", "00000000", "0003", "00000000"), "",
         R::NotReachable},
        {"mobile broadband", kRouteHeader + Ipv4Route("wwan0", "00000000", "0003", "00000000"), "",
         R::ViaCarrier},
        {"local network wins over the carrier",
         kRouteHeader + Ipv4Route("wwan0", "00000000", "0003", "00000000") +
             Ipv4Route("eth0", "00000000", "0003", "00000000"),
         "", R::ViaLocalArea},
        {"IPv6 default route", kRouteHeader, Ipv6Route(kZero6, "00", "00000003", "eth0"), R::ViaLocalArea},
        {"IPv6 unreachable route on lo", kRouteHeader, Ipv6Route(kZero6, "00", "00200200", "lo"),
         R::NotReachable},
        {"IPv6 rejecting route", kRouteHeader, Ipv6Route(kZero6, "00", "00000201", "eth0"), R::NotReachable},
        {"IPv6 link-local only", kRouteHeader,
         Ipv6Route("fe800000000000000000000000000000", "40", "00000001", "eth0"), R::NotReachable},
        {"empty tables", "", "", R::NotReachable},
        {"garbage", "x y z\n\t\n", "1 2 3", R::NotReachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DesktopPlatform::ReachabilityFrom(c.ipv4, c.ipv6, interfaces), c.expected);
    }
}

// Tables in other files than the kernel's are read on every call, so a
// change to them shows at once.
TEST(DesktopPlatform, ReadsTheConfiguredRouteFilesOnEveryCall) {
    TempDir dir;
    DesktopPlatform::Settings settings;
    settings.ipv4RouteFile = dir / "route";
    // This file is never created: a missing table has to count as one without routes.
    settings.ipv6RouteFile = dir / "missing";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the platform reads it.
    std::ofstream(settings.ipv4RouteFile) << kRouteHeader << Ipv4Route("lo", "00000000", "0003", "00000000");
    DesktopPlatform platform(settings);
    EXPECT_EQ(platform.internetReachability(), NetworkReachability::NotReachable);

    // A default route through an interface of this machine that is up.
    std::string up;
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    // Takes the first running interface that is not loopback. Names starting with wwan, ppp or
    // rmnet are passed over because the test ends by expecting ViaLocalArea, while the table above
    // expects ViaCarrier for wwan0.
    for (ifaddrs* entry = list; entry && up.empty(); entry = entry->ifa_next)
        if ((entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
            !(entry->ifa_flags & IFF_LOOPBACK) && std::string(entry->ifa_name).rfind("wwan", 0) != 0 &&
            std::string(entry->ifa_name).rfind("ppp", 0) != 0 &&
            std::string(entry->ifa_name).rfind("rmnet", 0) != 0)
            up = entry->ifa_name;
    // The name was copied into a std::string, so it outlives the list.
    freeifaddrs(list);
    if (up.empty()) GTEST_SKIP() << "this machine has no interface up";
    // Opening the file again truncates it, so the new table replaces the loopback one. The same
    // platform object is asked again, which a judgement kept from the first call would fail.
    std::ofstream(settings.ipv4RouteFile) << kRouteHeader << Ipv4Route(up, "00000000", "0003", "00000000");
    EXPECT_EQ(platform.internetReachability(), NetworkReachability::ViaLocalArea);
}

// The kernel's tables are kept between calls while it announces no change:
// the kept judgement is the one a fresh read gives.
TEST(DesktopPlatform, KeepsTheKernelsJudgementWhileNothingChanges) {
    DesktopPlatform watching;
    const NetworkReachability first = watching.internetReachability();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(watching.internetReachability(), first);
    // A new instance has no earlier judgement to fall back on. The comparison needs the machine's
    // network to stay as it is for the length of the test.
    DesktopPlatform fresh;
    EXPECT_EQ(fresh.internetReachability(), first);
}

TEST(DesktopPlatform, VibrateFailsOnADesktop) {
    DesktopPlatform platform;
    EXPECT_THROW(platform.Vibrate(100), std::runtime_error);
}

TEST(DesktopPlatform, OnlyHttpLinksAreOpenable) {
    // The scheme may be in upper case, and ports, bracketed IPv6 hosts and shell characters such
    // as ; $ and ' are accepted.
    for (const char* url : {"https://example.com", "http://example.com/a/b?c=d&e=%20f#g",
                            "HTTPS://Example.COM:8443/", "https://[::1]:80/x", "https://host/a;b$c(d)*e'f"})
        EXPECT_TRUE(DesktopPlatform::IsOpenableUrl(url)) << url;
    // Beyond foreign schemes this refuses a leading dash, which a program could take for an
    // option, a missing host, and spaces, quotes, line breaks and non-ASCII letters.
    for (const char* url : {"market://details?id=com.example.game", "file:///etc/passwd",
                            "javascript:alert(1)", "-https://example.com", "https://", "https:///path",
                            "http:/example.com", "https://example.com/a b", "https://example.com/\"x\"",
                            "https://example.com/\n", "https://exämple.com", "ftp://example.com", ""})
        EXPECT_FALSE(DesktopPlatform::IsOpenableUrl(url)) << url;
    // Each character here is acceptable, so it is the length of 3020 that gets the link refused.
    EXPECT_FALSE(DesktopPlatform::IsOpenableUrl("https://example.com/" + std::string(3000, 'a')));
}

TEST(DesktopPlatform, OpenURLPassesTheLinkAsOneArgumentWithoutAShell) {
    TempDir dir;
    const auto opener = dir / "opener.sh";
    const auto record = dir / "record.txt";
    // The script records the number of arguments, the first argument and "end", one per line. A
    // link split into pieces would show a count above 1.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" end > '" << record.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    DesktopPlatform::Settings settings;
    settings.urlOpener = opener.string();
    DesktopPlatform platform(settings);
    // A shell would run the touch in this link and create the file "pwned". $IFS takes the place
    // of a space, which IsOpenableUrl would refuse.
    const std::string url = "https://example.com/x;touch$IFS'" + (dir / "pwned").string() + "'&(id)";
    ASSERT_TRUE(DesktopPlatform::IsOpenableUrl(url));
    ASSERT_TRUE(platform.OpenURL(url));
    ASSERT_TRUE(WaitForFile(record));
    EXPECT_EQ(ReadFile(record), "1\n" + url + "\nend\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

    Log::Capture log;
    // With the old record gone, a new one could only come from the opener being started for the
    // refused link.
    std::filesystem::remove(record);
    EXPECT_FALSE(platform.OpenURL("market://details?id=com.example.game"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("market://details?id=com.example.game"));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST(DesktopPlatform, OpenURLReportsAMissingOpener) {
    DesktopPlatform::Settings settings;
    settings.urlOpener = "formdash-no-such-opener";
    DesktopPlatform platform(settings);
    Log::Capture log;
    // The link itself is acceptable, so the false comes from the opener that cannot be started,
    // and the log has to name it.
    EXPECT_FALSE(platform.OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("formdash-no-such-opener"));
}

TEST(DesktopPlatform, DeviceIdentifierIsMadeOnceAndKept) {
    TempDir dir;
    DesktopPlatform::Settings settings;
    settings.dataDir = dir.path;
    // The temporary platform is gone after this statement, so the equal identifier from another
    // instance below has to come from the file.
    std::string id = DesktopPlatform(settings).deviceUniqueIdentifier();
    // A UUID in text is 32 hex digits and 4 dashes. The groups are 8-4-4-4-12 long, so index 14
    // starts the third group, the version, and index 19 the fourth, whose first digit is 8, 9, a
    // or b.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');  // a random (version 4) UUID
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_EQ(ReadFile(dir / DesktopPlatform::DeviceIdFileName), id + "\n");
    EXPECT_EQ(DesktopPlatform(settings).deviceUniqueIdentifier(), id);

    // A damaged identifier file is kept beside the new one, not overwritten.
    std::ofstream(dir / DesktopPlatform::DeviceIdFileName) << "garbage";
    Log::Capture log;
    DesktopPlatform platform(settings);
    std::string fresh = platform.deviceUniqueIdentifier();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 36u);
    // Asking the same instance again must neither make another identifier nor log a second
    // warning.
    EXPECT_EQ(platform.deviceUniqueIdentifier(), fresh);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(ReadFile(dir / "device-id.corrupt-1"), "garbage");

    // Without a data folder the identifier lasts for the run.
    DesktopPlatform memoryOnly;
    EXPECT_EQ(memoryOnly.deviceUniqueIdentifier(), memoryOnly.deviceUniqueIdentifier());
    EXPECT_NE(memoryOnly.deviceUniqueIdentifier(), DesktopPlatform().deviceUniqueIdentifier());
}
