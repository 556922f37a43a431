/*
 * Picks the folder for saved data and makes sure it exists. Resolve only computes a path, while
 * Prepare calls it and then touches the disk; an empty path stands for failure in both, and
 * Prepare adds the reason in its error text.
 */
#include "engine/platform/DataPaths.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // getpwuid_r puts the strings that the entry points to into this buffer, so it must live until
    // the return below has copied pw_dir into a path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataPaths::Resolve(const std::string& explicitDir) {
    // An explicit folder is taken as given, so a relative one stays relative to the working
    // folder.
    if (!explicitDir.empty()) return explicitDir;
    // The XDG rules ignore a relative value, which would depend on the folder
    // the game happens to be started from.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "formdash";
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / "formdash";
}

std::filesystem::path DataPaths::Prepare(const std::string& explicitDir, std::string& error) {
    std::filesystem::path folder = Resolve(explicitDir);
    if (folder.empty()) {
        error = "no data folder: neither --data-dir, XDG_DATA_HOME nor a home folder is set";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the data folder " + folder.string() + ": " + ec.message();
        return {};
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the data folder " + folder.string() + " is not a folder";
        return {};
    }
    return folder;
}

}  // namespace Engine
