// The real binary plays whole levels headless through the autopilot.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace {

// `environment` goes before the binary on the shell's line ("env -u X", "X=1").
std::string RunBinary(const std::string& arguments, const std::string& environment = "") {
    const char* binary = std::getenv("FORMDASH_BINARY");
    if (!binary) return {};
    const std::string command = environment + " " + std::string(binary) + " " + arguments + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

}  // namespace

TEST(HeadlessSession, PlaysLevelsThroughTheLoopAndRepeatsByteForByte) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    const std::string first = RunBinary("--levels 3 --seed 4 --report json");
    const std::string second = RunBinary("--levels 3 --seed 4 --report json");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    std::istringstream lines(first);
    std::string line;
    int level = 0;
    int coins = 0;
    while (std::getline(lines, line)) {
        const auto entry = nlohmann::json::parse(line);
        if (entry.contains("summary")) {
            EXPECT_EQ(entry["summary"]["levels"], 3);
            continue;
        }
        ++level;
        EXPECT_EQ(entry["level"], level);
        EXPECT_GE(entry["rank"].get<int>(), 1) << line;
        EXPECT_LE(entry["rank"].get<int>(), 3) << line;
        EXPECT_GT(entry["switches"].get<int>(), 0) << line;
        // What the zoo visit before the race fed is gone from the balance.
        EXPECT_EQ(entry["coins_before"].get<int>(), coins - 100 * entry["zoo_feeds"].get<int>()) << line;
        coins = entry["coins_after"].get<int>();
        EXPECT_GE(coins - entry["coins_before"].get<int>(), 300)
            << "a finished race pays at least the third reward";
    }
    EXPECT_EQ(level, 3);
}

// Nothing the game decides may hang on where the allocator puts things: with
// the per-thread cache off, freed blocks come back in another order, so a
// stale address that happened to match a new object under one setting does
// not under the other. Each run keeps its own data folder, at another path.
TEST(HeadlessSession, TheReportDoesNotDependOnTheMemoryAllocator) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    TempDir plainDir;
    TempDir tunedDir;
    const std::string session = "--levels 4 --seed 7 --report json --data-dir ";
    const std::string plain =
        RunBinary(session + plainDir.path.string(), "env -u GLIBC_TUNABLES -u MALLOC_PERTURB_");
    const std::string tuned = RunBinary(session + (tunedDir / "a" / "longer" / "path").string(),
                                        "env GLIBC_TUNABLES=glibc.malloc.tcache_count=0");
    ASSERT_NE(plain.find("\"summary\""), std::string::npos) << plain;
    EXPECT_EQ(plain, tuned);
}

// A session without --data-dir plays a fresh player and keeps nothing: the
// player's own data folder (here a home of the test's own) stays as it was.
TEST(HeadlessSession, WithoutADataFolderLeavesThePlayersFolderAlone) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    TempDir home;
    const std::filesystem::path playersFolder = home / "xdg" / "formdash";
    std::filesystem::create_directories(playersFolder);
    const std::string report =
        RunBinary("--levels 1 --seed 2 --report json",
                  "env HOME=" + home.path.string() + " XDG_DATA_HOME=" + (home / "xdg").string());
    ASSERT_NE(report.find("\"summary\""), std::string::npos) << report;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path))
        EXPECT_TRUE(entry.is_directory()) << "a session without --data-dir wrote " << entry.path();
}

TEST(HeadlessSession, StartsFromTheGivenLevelAndTheMapLoopsAfterSixty) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    const std::string out = RunBinary("--levels 1 --start-level 61 --seed 2 --report json");
    // Only the first line is parsed, since the summary follows it as a separate JSON object.
    const auto entry = nlohmann::json::parse(out.substr(0, out.find('\n')));
    EXPECT_EQ(entry["level"], 61);
    // The level number is reported unwrapped as 61, while its map name is "11".
    EXPECT_EQ(entry["map"], "11");
    EXPECT_GE(entry["rank"].get<int>(), 1);
}
