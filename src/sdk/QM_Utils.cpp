/*
 * Small stateless helpers for logging, retry timing and flag parsing.
 */
#include "sdk/QM_Utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"

namespace QuillmoorSDK {

// Attempts 1, 2 and 3 wait 2, 4 and 8 seconds; from attempt 6 on the wait stays at 64.
float QM_Utils::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(attempt, 6))); }

void QM_Utils::Log(const std::string& message, LogType logType) {
    const std::string line = PREFIX + message;
    switch (logType) {
        case LogType::Warning:
            Engine::Log::Warning(line);
            break;
        case LogType::Log:
            Engine::Log::Info(line);
            break;
        default:
            Engine::Log::Error(line);
            break;
    }
}

bool QM_Utils::StringToBool(const std::string& value) {
    std::string lower = value;
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "true";
}

}  // namespace QuillmoorSDK
