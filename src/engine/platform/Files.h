#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// File operations that never leave a half-written or silently lost file.
class Files {
public:
    // Writes `contents` to a temporary file beside `file`, flushes it to disk
    // and renames it over `file`, so a reader sees the old or the new content,
    // never a mix. Throws std::system_error naming the file on failure.
    static void WriteAtomically(const std::filesystem::path& file, std::string_view contents);

    // The whole content of a file; nullopt when it does not exist. Throws
    // std::system_error naming the file when it exists but cannot be read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file);

    // Renames a damaged file to "<name>.corrupt-<n>" with the first n from 1
    // that is free, together with its companions ("<name><suffix>", for
    // example a database's "-wal"), which become "<name>.corrupt-<n><suffix>".
    // Nothing is deleted. Returns the new path of `file`; throws
    // std::system_error when the rename fails.
    static std::filesystem::path MoveAside(const std::filesystem::path& file,
                                           const std::vector<std::string>& companionSuffixes = {});
};

}  // namespace Engine
