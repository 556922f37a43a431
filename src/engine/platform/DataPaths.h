#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Where the player's saved progress and settings live.
class DataPaths {
public:
    // The data folder: `explicitDir` when given (the --data-dir option), else
    // $XDG_DATA_HOME/formdash when that variable holds an absolute path, else
    // $HOME/.local/share/formdash (the home folder from the user database when
    // HOME is unset). Empty when none of these can be found.
    static std::filesystem::path Resolve(const std::string& explicitDir = "");

    // Resolves the folder and creates it with its parents. On failure returns
    // an empty path and puts into `error` a sentence naming the folder and the
    // reason.
    static std::filesystem::path Prepare(const std::string& explicitDir, std::string& error);
};

}  // namespace Engine
