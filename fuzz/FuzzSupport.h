#pragma once

// Shared set-up of the fuzz targets: each one reads one kind of file the game
// takes from its content or data folder, the way the game reads it. An input
// may be refused (a ContentError, reported like any other); it must never
// crash, hang or grow without bound.

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace Fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Errors about the input are expected by the thousand: they stay off stderr.
inline void Quiet() { Engine::Log::SetQuiet(true); }

// A folder of this process's own for files an input becomes (left behind
// on purpose: a finding's files stay to look at).
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        // In memory where there is such a folder: the stores sync every write.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto path = base / ("formdash-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace Fuzz
