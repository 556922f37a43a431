#include "sdk/QM_Utils.h"

#include "engine/core/Log.h"

namespace QuillmoorSDK {

void QM_Utils::Log(const std::string& message, LogType logType) {
    const std::string line = PREFIX + message;
    switch (logType) {
        case LogType::Warning: Engine::Log::Warning(line); break;
        case LogType::Log: Engine::Log::Info(line); break;
        default: Engine::Log::Error(line); break;
    }
}

}  // namespace QuillmoorSDK
