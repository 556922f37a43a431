// The real binary on a copy of the content with one file broken: it never
// aborts, names the file once, and a broken level stops a session at once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string errors;  // stderr
};

// The data folder is created first because the shell opens stderr.txt inside it before the binary
// starts.
Outcome PlayOneLevel(const fs::path& content, const fs::path& data) {
    fs::create_directories(data);
    const fs::path errors = data / "stderr.txt";
    const std::string command = "FORMDASH_CONTENT_DIR=" + content.string() + " " +
                                std::getenv("FORMDASH_BINARY") + " --levels 1 --seed 3 --data-dir " +
                                data.string() + " >/dev/null 2>" + errors.string();
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    // The shell's wait status is unpacked here; -1 matches none of the expected codes, so an
    // abnormal end fails the case.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Counts lines, not occurrences: a line that holds the fragment twice still adds one.
int LinesMentioning(const std::string& text, const std::string& fragment) {
    std::istringstream lines(text);
    int n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(fragment) != std::string::npos;
    return n;
}

}  // namespace

TEST(HostileContent, EachBrokenFileIsNamedOnceAndNeverAborts) {
    if (!std::getenv("FORMDASH_BINARY")) GTEST_SKIP() << "FORMDASH_BINARY is not set";
    struct Case {
        const char* file;
        const char* damage;  // "half": cut in the middle; else text put after the first '{'
        int status;          // a broken level stops the session (3); anything else plays on
    };
    // The inserted texts end in a comma so that the object's own first member can follow. Values
    // such as 1e999 are written as valid JSON numbers but lie beyond the range of a double.
    const Case cases[] = {
        {"sounds/win.json", "half", 0},
        {"sounds/surface_wood.json", "half", 0},
        {"Audio/SurfaceLoops.json", "half", 0},
        {"Audio/SoundEffects.json", "\"WIN\": 7, ", 0},
        {"sdk/config.json", "\"x\": 1e999, ", 0},
        {"sdk/RemoteValues.json", "\"ads_interval\": 1e400, ", 0},
        {"Prefabs/Levels/Level01.json", "\"x\": -1e999, ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case breaks its own fresh copy, so damage and saved data never carry over to the
        // next one.
        TempDir dir;
        const fs::path content = dir.path / "content";
        fs::copy(FORMDASH_CONTENT_DIR, content, fs::copy_options::recursive);
        std::ifstream in(content / c.file);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        if (std::string(c.damage) == "half")
            text.resize(text.size() / 2);
        else
            text.insert(text.find('{') + 1, c.damage);
        // The temporary stream closes at the end of this statement, so the damaged text is on disk
        // before the binary reads it.
        std::ofstream(content / c.file, std::ios::trunc) << text;

        const Outcome outcome = PlayOneLevel(content, dir.path / "data");
        EXPECT_EQ(outcome.status, c.status) << outcome.errors;
        // Only the file name is searched for, such as "win.json", so the message may give any path
        // before it.
        EXPECT_EQ(LinesMentioning(outcome.errors, fs::path(c.file).filename().string()), 1) << outcome.errors;
        EXPECT_LE(LinesMentioning(outcome.errors, "error: "), 1) << outcome.errors;
    }
}
