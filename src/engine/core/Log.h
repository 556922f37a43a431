#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

enum class LogLevel { Dev, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The one log of the process. Lines go to stderr (warnings and errors always,
// development lines when verbose) and to any capture a test has installed.
class Log {
public:
    static void Dev(const std::string& text);
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    // An error that may come up again and again (content read each time a
    // scene is built, a sound asked for at every play): written the first
    // time its text is seen, in the run or in the current capture.
    static void ErrorOnce(const std::string& text);

    static void SetVerbose(bool verbose);
    static void SetQuiet(bool quiet);  // nothing to stderr (headless reports)

    // Captures every line while alive; nests, innermost wins.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& lines() const { return _lines; }
        bool Contains(const std::string& fragment) const;
        int Count(LogLevel level) const;
        void Clear() { _lines.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> _lines;
        std::set<std::string> _once;
        Capture* _previous;
    };
};

}  // namespace Engine
