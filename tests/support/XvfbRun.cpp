#include "support/XvfbRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace XvfbRun {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool IsAvailable() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

int Run(const std::string& command) {
    // Under LeakSanitizer the GL driver reports small leaks from the modules
    // it unloads at exit, which no suppression can name (their frames are
    // "unknown module"): leak checks are off for the display's programs; the
    // sanitizers' other checks stay on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    // Tests run in parallel: each starts its search for a free display number
    // at its own place, so two runs rarely race for the same one.
    const std::string first = std::to_string(100 + ::getpid() % 5000);
    const std::string line = "ASAN_OPTIONS='" + options + "' xvfb-run -a -n " + first +
                             " -s \"-screen 0 1080x1920x24\" " + command;
    const int status = std::system(line.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace XvfbRun
