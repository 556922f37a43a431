#pragma once

#include <string>

namespace QuillmoorSDK {

// The service layer's log kinds, numbered as its callers pass them.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class QM_Utils {
public:
    static constexpr const char* PREFIX = "====> Quillmoor SDK: ";
    // Warning for Warning, information for Log, error for every other kind.
    static void Log(const std::string& message, LogType logType = LogType::Log);
    // Seconds before the next try of a failed ad load: 2^min(attempt, 6).
    static float RetryDelay(int attempt);
    static int BoolToInt(bool value) { return value ? 1 : 0; }
    static bool IntToBool(int value) { return value == 1; }
    // True only for "true" in any letter case.
    static bool StringToBool(const std::string& value);
};

}  // namespace QuillmoorSDK
