/*
 * Reads, replaces and sets aside files. WriteAtomically does its work on a temporary file beside
 * the target and touches the target only in the final rename; MoveAside looks for one number that
 * is free for the file and all its companions, then renames them. ThrowErrno turns errno into the
 * exception, so it has to run before another call can change errno.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const std::filesystem::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

void WriteAllFd(int fd, std::string_view contents, const std::filesystem::path& file) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            // A signal came before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            ThrowErrno("cannot write", file);
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest: 10 bytes with
        // 4 taken leave 6.
        contents.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace

void Files::WriteAtomically(const std::filesystem::path& file, std::string_view contents) {
    // The temporary name carries the process id so two instances never write
    // into the same temporary file.
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno("cannot create", temp);
    try {
        WriteAllFd(fd, contents, temp);
        // Flushed before the rename, so that after a crash the final name does not point at
        // content that never reached the disk.
        if (::fsync(fd) != 0) ThrowErrno("cannot flush", temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // unlink may overwrite errno, and ThrowErrno must report the failed rename.
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        ThrowErrno("cannot rename into", file);
    }
    // The rename itself is durable only once the folder is flushed.
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is not reported: the new content is already in place by then.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::optional<std::string> Files::ReadAll(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) ThrowErrno("cannot read", file);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) ThrowErrno("cannot read", file);
    return text.str();
}

std::filesystem::path Files::MoveAside(const std::filesystem::path& file,
                                       const std::vector<std::string>& companionSuffixes) {
    auto target = [&](int n, const std::string& suffix) {
        std::filesystem::path p = file;
        p += ".corrupt-" + std::to_string(n) + suffix;
        return p;
    };
    int n = 1;
    // A number is taken when the file or one companion holds it: with the suffix -wal and only
    // x.corrupt-1-wal present, n becomes 2.
    for (;; ++n) {
        std::error_code ec;
        bool taken = std::filesystem::exists(target(n, ""), ec);
        for (const auto& suffix : companionSuffixes)
            taken = taken || std::filesystem::exists(target(n, suffix), ec);
        if (!taken) break;
    }
    // Companions first: if the main rename then fails, the file is still in
    // place and nothing was lost, only set beside it.
    for (const auto& suffix : companionSuffixes) {
        std::filesystem::path companion = file;
        companion += suffix;
        std::error_code ec;
        if (!std::filesystem::exists(companion, ec)) continue;
        if (::rename(companion.c_str(), target(n, suffix).c_str()) != 0)
            ThrowErrno("cannot move aside", companion);
    }
    if (::rename(file.c_str(), target(n, "").c_str()) != 0) ThrowErrno("cannot move aside", file);
    return target(n, "");
}

}  // namespace Engine
