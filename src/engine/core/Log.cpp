/*
 * Funnels the level helpers into Write, which gives each line to the innermost capture or, with
 * none installed, to stderr as the verbose and quiet flags allow. Captures form a stack through
 * the global pointer and the predecessor each one saves, so they must be destroyed in reverse
 * order of construction.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {

namespace {
bool g_verbose = false;
bool g_quiet = false;
Log::Capture* g_capture = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Dev:
            return "";
        case LogLevel::Info:
            return "info: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Dev(const std::string& text) { Write(LogLevel::Dev, text); }
void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    if (g_capture) g_capture->_lines.push_back({level, text});
    const bool important = level == LogLevel::Warning || level == LogLevel::Error;
    // Dev and Info need verbose, and an installed capture keeps even errors off stderr.
    if (!g_quiet && !g_capture && (important || g_verbose))
        std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
}

void Log::ErrorOnce(const std::string& text) {
    static std::set<std::string> once;
    // The insert succeeds only for a new text. A capture has its own set, so an error the run
    // already wrote still shows up in it; Clear() leaves that set filled.
    if ((g_capture ? g_capture->_once : once).insert(text).second) Error(text);
}

void Log::SetVerbose(bool verbose) { g_verbose = verbose; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

Log::Capture::Capture() : _previous(g_capture) { g_capture = this; }
Log::Capture::~Capture() { g_capture = _previous; }

bool Log::Capture::Contains(const std::string& fragment) const {
    for (auto& line : _lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::Capture::Count(LogLevel level) const {
    int n = 0;
    for (auto& line : _lines) n += line.level == level;
    return n;
}

}  // namespace Engine
