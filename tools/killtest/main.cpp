// Kill test: plays headless sessions on one data folder and kills each with
// SIGKILL at a random moment (during the store's creation, a race, a save),
// then checks what a power-cut-free crash may not cost:
//   - both databases pass SQLite's integrity check,
//   - no level the session reported finished is lost (the stored level is at
//     least the one after it) and the stored level never goes back,
//   - the coins are never negative,
//   - the next launch starts and plays (a session that fails on its own, or
//     a last, unkilled session that does not finish, fails the test).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Session {
    int status = -1;     // exit status when it ended by itself, -1 when killed
    std::string output;  // the JSON report lines it printed
};

// Runs the binary until it ends or `killAfter` passes, then kills it.
Session Play(const std::string& binary, const fs::path& data, int levels, uint64_t seed,
             std::chrono::milliseconds killAfter) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (data / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string levelsText = std::to_string(levels), seedText = std::to_string(seed);
    std::vector<std::string> args = {binary,     "--levels", levelsText,   "--seed",     seedText,
                                     "--report", "json",     "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + binary);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    Session session;
    const auto deadline = std::chrono::steady_clock::now() + killAfter;
    char buffer[4096];
    bool ended = false;  // its output closed: it is ending by itself
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = true;
            break;
        }
        session.output.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    if (!ended && waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        session.status = -1;
    } else {
        if (ended) waitpid(pid, &status, 0);
        session.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Lines already in the pipe were printed before the kill.
    const int flags = fcntl(out[0], F_GETFL);
    fcntl(out[0], F_SETFL, flags | O_NONBLOCK);
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        session.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    return session;
}

struct Saved {
    std::string problem;  // empty when sound
    long long level = 1;  // no row yet: the first level
    long long coins = 0;
};

std::string IntegrityOf(const fs::path& file) {
    if (!fs::exists(file)) return {};
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result == "ok" ? std::string() : file.filename().string() + ": " + result;
}

Saved ReadSaved(const fs::path& data) {
    Saved saved;
    for (const char* name : {"prefs.sqlite3", "events.db"})
        if (std::string problem = IntegrityOf(data / name); !problem.empty()) saved.problem += problem + "; ";
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            saved.problem += entry.path().filename().string() + " was moved aside; ";
    const fs::path prefs = data / "prefs.sqlite3";
    if (!saved.problem.empty() || !fs::exists(prefs)) return saved;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('CurrentLevel', 'Coin')", -1,
                               &read, nullptr) == SQLITE_OK)
            while (sqlite3_step(read) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
                (key == "Coin" ? saved.coins : saved.level) = sqlite3_column_int64(read, 1);
            }
        sqlite3_finalize(read);
    }
    sqlite3_close(db);
    return saved;
}

// The level the store must hold at least, after the levels a session reported.
long long LevelOwed(const std::string& report, long long before) {
    long long owed = before;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_object() || !entry.contains("level"))
            continue;  // the summary, or a line cut by the kill
        const long long level = entry["level"].get<long long>();
        owed = std::max(owed, entry.value("rank", 0) > 0 ? level + 1 : level);
    }
    return owed;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Kills headless sessions at random moments and checks the saved progress."};
    std::string binary;
    int trials = 50;
    int maxMilliseconds = 4000;
    uint64_t seed = 1;
    std::string dataDir;
    cli.add_option("--binary", binary, "The formdash binary")->required();
    cli.add_option("--trials", trials, "Sessions to kill")->check(CLI::Range(1, 1000000));
    cli.add_option("--max-ms", maxMilliseconds, "Latest moment of a kill, in milliseconds after the start")
        ->check(CLI::Range(10, 600000));
    cli.add_option("--seed", seed, "Seed of the kill moments and the sessions");
    cli.add_option("--data-dir", dataDir, "Data folder (default: a fresh temporary one, removed when sound)");
    CLI11_PARSE(cli, argc, argv);

    const bool ownFolder = dataDir.empty();
    const fs::path data = ownFolder
                              ? fs::temp_directory_path() / ("formdash-killtest-" + std::to_string(getpid()))
                              : fs::path(dataDir);
    fs::create_directories(data);
    std::mt19937_64 random(seed);
    // A third of the kills come in the first 200 ms: the store's creation and the boot.
    std::uniform_int_distribution<int> early(0, 200), late(0, maxMilliseconds);
    int failures = 0, killed = 0, reported = 0;
    long long stored = ReadSaved(data).level;
    auto fail = [&](int trial, const std::string& what) {
        std::fprintf(stderr, "killtest: trial %d: %s (data folder %s)\n", trial, what.c_str(), data.c_str());
        ++failures;
    };
    for (int trial = 1; trial <= trials + 1; ++trial) {
        const bool last = trial > trials;  // one more, left to finish: the restart plays
        const int at = last ? 600000 : (random() % 3 == 0 ? early(random) : late(random));
        const Session session = Play(binary, data, last ? 2 : 20, random(), std::chrono::milliseconds(at));
        if (session.status == -1) ++killed;
        if (session.status > 0 || (last && session.status != 0)) {
            fail(trial, "the session exited with " + std::to_string(session.status) +
                            " (its errors are in stderr.txt)");
            break;
        }
        const Saved saved = ReadSaved(data);
        if (!saved.problem.empty()) {
            fail(trial, "after a kill at " + std::to_string(at) + " ms: " + saved.problem);
            break;
        }
        const long long owed = LevelOwed(session.output, stored);
        reported += static_cast<int>(std::count(session.output.begin(), session.output.end(), '\n'));
        if (saved.level < owed)
            fail(trial, "killed at " + std::to_string(at) + " ms, the stored level is " +
                            std::to_string(saved.level) + " but the session had reached " +
                            std::to_string(owed));
        if (saved.coins < 0) fail(trial, "the stored coins are " + std::to_string(saved.coins));
        stored = std::max(stored, saved.level);
    }
    std::printf("killtest: %d sessions killed, %d report lines, stored level %lld, %d failures\n", killed,
                reported, stored, failures);
    if (failures == 0 && ownFolder) fs::remove_all(data);
    return failures == 0 ? 0 : 1;
}
