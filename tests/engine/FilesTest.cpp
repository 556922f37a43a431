/*
 * The file helpers are checked against real files in a temporary folder: one moves a damaged file
 * and its companions out of the way under a numbered name, the other replaces a file's content as
 * a whole. Results are read back with ReadAll, and failures are expected as std::system_error.
 */
#include <gtest/gtest.h>
#include <fstream>

#include "TempDir.h"
#include "engine/platform/Files.h"

using namespace Engine;

namespace {
// The temporary stream closes at the end of the statement, so the text is on file before the next
// call looks at it.
void Put(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
}  // namespace

TEST(Files, MoveAsideKeepsCompanionsTogetherUnderTheFirstFreeNumber) {
    TempDir dir;
    Put(dir / "db", "main");
    Put(dir / "db-wal", "journal");
    Put(dir / "db.corrupt-1-wal", "an older journal");  // number 1 is taken by a companion alone
    // Number 1 must be skipped for the whole group; otherwise the moved journal would replace the
    // older one. The "-shm" companion does not exist and is passed over without an error.
    const auto aside = Files::MoveAside(dir / "db", {"-wal", "-shm"});
    EXPECT_EQ(aside, dir / "db.corrupt-2");
    EXPECT_EQ(Files::ReadAll(dir / "db.corrupt-2"), "main");
    EXPECT_EQ(Files::ReadAll(dir / "db.corrupt-2-wal"), "journal");
    EXPECT_EQ(Files::ReadAll(dir / "db.corrupt-1-wal"), "an older journal");
    EXPECT_FALSE(std::filesystem::exists(dir / "db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "db.corrupt-2-shm"));
    // The file was moved by the first call, so a missing main file is an error, unlike a missing
    // companion.
    EXPECT_THROW(Files::MoveAside(dir / "db"), std::system_error);
}

TEST(Files, WriteAtomicallyReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    // Longer than the new text, so that overwriting in place without truncation would leave a
    // visible tail.
    Put(dir / "id", "old content that is longer");
    Files::WriteAtomically(dir / "id", "new");
    EXPECT_EQ(Files::ReadAll(dir / "id"), "new");
    // Counts the folder's entries; a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    // A missing file gives nullopt, which callers can tell apart from an empty file.
    EXPECT_EQ(Files::ReadAll(dir / "missing"), std::nullopt);
    EXPECT_THROW(Files::WriteAtomically(dir / "no-folder" / "id", "x"), std::system_error);
}
