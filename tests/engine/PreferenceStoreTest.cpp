/*
 * Checks a key-value store kept in an SQLite file against trouble with its storage: a full disk, a
 * read-only mount, a killed process, damaged bytes, foreign rows and a folder that cannot be
 * created. The usual pattern is to write through one store in an inner block, let its destructor
 * close the database, disturb the file or the disk, then open a second store on the same path and
 * read back. Log::Capture is set up just before the step whose messages are counted. The last two
 * tests cover how the data folder's path is chosen from the environment and how the folder is
 * made.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/prefs/SqlitePreferenceStore.h"

using namespace Engine;

namespace {

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before the caller opens it. Existing content is replaced.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string at once, because the pointer from getenv may no longer hold the old
        // text after setenv or unsetenv.
        if (const char* old = std::getenv(name)) _old = old;
        // A null value means the variable is to be absent for the scope, which differs from
        // setting it to an empty string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    // Empty when the variable did not exist before, which tells the destructor to unset it rather
    // than set it to "".
    std::optional<std::string> _old;
};

// A small file system of its own (tmpfs), to fill or make read-only; needs
// the right to mount, which the tests skip without.
class SmallDisk {
public:
    // Mounts over the temporary folder with a fixed size: 256 * 1024 becomes the option
    // "size=262144". A refused mount only leaves mounted false, so the caller has to check it.
    explicit SmallDisk(size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        mounted = mount("tmpfs", dir.path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    // The body runs before the member dir is destroyed, so the mount is gone by then. MNT_DETACH
    // lets the unmount succeed even if a file on it is still open.
    ~SmallDisk() {
        if (mounted) umount2(dir.path.c_str(), MNT_DETACH);
    }
    // Remounting changes the flags and keeps the files. Linux refuses the change to read-only
    // while a file there is open for writing, so a store on this disk must be closed first.
    bool SetReadOnly(bool readOnly) {
        return mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) ==
               0;
    }
    // Writes a file until the disk is full.
    void Fill() {
        // Flushing after each 4096-byte block makes the failed write show at once instead of
        // staying in the stream's buffer. The first failure puts the stream in a bad state and
        // ends the loop.
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    void Free() { std::filesystem::remove(dir / "filler"); }
    std::filesystem::path operator/(const std::string& name) const { return dir / name; }

    TempDir dir;
    // Must be true before Fill is called; otherwise dir is an ordinary folder and the filler would
    // grow on the machine's own disk.
    bool mounted = false;
};

}  // namespace

TEST(SqlitePreferenceStore, AFullDiskPlaysTheSaveAndSavesAgainWhenSpaceReturns) {
    SmallDisk disk(256 * 1024);
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small file system here";
    const auto file = disk / "prefs.sqlite3";
    {
        // Written and closed while there is still room, so the file holds 7 and 500 before the
        // disk fills up.
        SqlitePreferenceStore store(file);
        store.SetInt("CurrentLevel", 7);
        store.SetInt("Coin", 500);
    }
    disk.Fill();
    Log::Capture log;
    {
        SqlitePreferenceStore store(file);
        EXPECT_EQ(store.GetInt("CurrentLevel"), 7) << "the readable save is not ignored";
        EXPECT_EQ(store.GetInt("Coin"), 500);
        // Twenty writes with no room left; the last one sets 500 + 19 = 519, which the store must
        // still answer from memory.
        for (int i = 0; i < 20; ++i) store.SetInt("Coin", 500 + i);
        store.SetInt("CurrentLevel", 8);
        EXPECT_EQ(store.GetInt("Coin"), 519);
        // Both levels are added together, so the test fixes the number of messages for these many
        // failed writes but not their level.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1) << "said once";
        EXPECT_FALSE(store.saving());

        disk.Free();
        // Freeing space changes nothing by itself here: it is the next write that finds the disk
        // usable and turns saving on again.
        store.SetString("CurrentPet", "2");
        EXPECT_TRUE(store.saving());
        EXPECT_TRUE(log.Contains("saves again"));
    }
    SqlitePreferenceStore reopened(file);
    // 8 and 519 were set while the disk was full, so the write that succeeded must have carried
    // these earlier changes along with its own key.
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 8);
    EXPECT_EQ(reopened.GetInt("Coin"), 519);
    EXPECT_EQ(reopened.GetString("CurrentPet"), "2");
}

TEST(SqlitePreferenceStore, AReadOnlyFolderPlaysTheSaveInMemorySayingSoOnce) {
    SmallDisk disk(1024 * 1024);
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small file system here";
    const auto file = disk / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("CurrentLevel", 12);
    }
    // The first store went out of scope above, so no file is open for writing and the remount can
    // succeed.
    ASSERT_TRUE(disk.SetReadOnly(true));
    Log::Capture log;
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 12);
    store.SetInt("CurrentLevel", 13);
    store.SetInt("Coin", 40);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 13);
    // Two writes were made on the read-only disk, yet one warning covers them both, and it is not
    // raised to an error.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("cannot be written"));

    ASSERT_TRUE(disk.SetReadOnly(false));
    store.SetInt("Coin", 41);
    EXPECT_TRUE(store.saving());
    // Opened while the first store is still open, so the values have to be in the database already
    // and not wait for a clean close. 13 was set while the disk was read-only and arrives with the
    // later write of Coin.
    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 13);
    EXPECT_EQ(reopened.GetInt("Coin"), 41);
}

TEST(SqlitePreferenceStore, TheJournalStaysSmallOverALongSession) {
    TempDir dir;
    SqlitePreferenceStore store(dir / "prefs.sqlite3");
    // Only 40 different keys are used, so the data stays small while the number of writes grows.
    for (int i = 0; i < 3000; ++i) store.SetInt("Key" + std::to_string(i % 40), i);
    // Measured with the store still open, since a clean close removes the journal. A single
    // 4096-byte page for each of the 3000 writes would come to about 12 MB, so staying under 128
    // KiB means the journal is reused along the way.
    EXPECT_LE(std::filesystem::file_size(dir / "prefs.sqlite3-wal"), 128u * 1024u);
}

TEST(SqlitePreferenceStore, ValuesSurviveReopeningWithTypesKept) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("CurrentLevel", 7);
        // Spelled as a subtraction because 2147483648 does not fit an int, so the smallest int
        // cannot be written as one plain int literal.
        store.SetInt("Coin", -2147483647 - 1);
        store.SetString("Name", "关卡解锁 ✓ émoji 🐎");
        // The length 3 is given because a string built from the literal alone would stop at the
        // null byte and hold just "a".
        store.SetString("Binary", std::string("a\0b", 3));
        store.SetInt("Temp", 1);
        store.DeleteKey("Temp");
        store.SetInt("Changed", 1);
        // The same key goes from number to text; the later write must replace both the value and
        // its type.
        store.SetString("Changed", "now text");
    }
    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 7);
    EXPECT_EQ(store.GetInt("Coin"), INT32_MIN);
    EXPECT_EQ(store.GetString("Name"), "关卡解锁 ✓ émoji 🐎");
    EXPECT_EQ(store.GetString("Binary"), std::string("a\0b", 3));
    EXPECT_FALSE(store.HasKey("Temp"));
    EXPECT_EQ(store.GetString("Changed"), "now text");
    // A key read as the other type answers with the caller's default.
    EXPECT_EQ(store.GetInt("Name", 42), 42);
    EXPECT_EQ(store.GetString("CurrentLevel", "none"), "none");
    EXPECT_EQ(store.GetInt("Missing", 5), 5);

    store.DeleteAll();
    SqlitePreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("CurrentLevel"));
}

TEST(SqlitePreferenceStore, KeysAndValuesAreBoundNotSpliced) {
    TempDir dir;
    // Pasted into SQL text, the quote would end the literal and the rest would run as a statement
    // dropping the table. Bound as a parameter it is plain text, and "after" can still be written
    // and read.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        SqlitePreferenceStore store(dir / "prefs.sqlite3");
        store.SetString(hostile, hostile);
        store.SetInt("after", 1);
    }
    SqlitePreferenceStore store(dir / "prefs.sqlite3");
    EXPECT_EQ(store.GetString(hostile), hostile);
    EXPECT_EQ(store.GetInt("after"), 1);
}

TEST(SqlitePreferenceStore, ValueSurvivesKillRightAfterSet) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    // The child sends one byte when both values are set, so the kill cannot come before the writes
    // have returned.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SqlitePreferenceStore store(file);
        store.SetInt("Coin", 1234);
        store.SetString("CurrentPet", "3");
        char done = 1;
        // _exit leaves without running the exit handlers and static destructors the child
        // inherited from the test program.
        if (write(ready[1], &done, 1) != 1) _exit(2);
        pause();  // killed here, with the database still open
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0
    // and the test fails instead of waiting forever.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so the child's store gets no destructor and no clean close.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so its hold on the database has ended before the file
    // is opened again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SqlitePreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Coin"), 1234);
    EXPECT_EQ(store.GetString("CurrentPet"), "3");
}

TEST(SqlitePreferenceStore, DamagedFileIsMovedAsideAndStoreStartsOnDefaults) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    WriteFile(file, std::string(5000, 'g'));
    // Takes number 1 in advance, so the newly damaged file has to go to number 2 and must not
    // overwrite this one.
    WriteFile(dir / "prefs.sqlite3.corrupt-1", "an older damaged file");
    {
        Log::Capture log;
        SqlitePreferenceStore store(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(file.string()));
        // This is SQLite's own wording for a file without a valid header, so the log must pass on
        // the cause as well as the path.
        EXPECT_TRUE(log.Contains("file is not a database"));
        EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1);
        store.SetInt("CurrentLevel", 2);
    }
    // Nothing was deleted: the damaged file sits beside the new database,
    // under the first free number.
    std::ifstream aside(dir / "prefs.sqlite3.corrupt-2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), std::string(5000, 'g'));
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3.corrupt-1"));
    EXPECT_EQ(SqlitePreferenceStore(file).GetInt("CurrentLevel"), 2);
}

TEST(SqlitePreferenceStore, DamagedPageIsFoundAtOpen) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        SqlitePreferenceStore store(file);
        // The values alone come to 400 * 40 = 16000 bytes, which spreads the table over several
        // pages.
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // A clean close folds the journal back into the file; then scribble over
    // the tree pages after the first one, as a failing disk would.
    ASSERT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3-wal"));
    ASSERT_GT(std::filesystem::file_size(file), 3 * 4096u);
    {
        std::fstream db(file, std::ios::in | std::ios::out | std::ios::binary);
        // Writing starts at byte 4104 and covers 12272 bytes, ending at 16376. The first 4096
        // bytes stay intact, so the file still has a valid header and the damage can only be found
        // by looking further in.
        db.seekp(4096 + 8);
        const std::string junk(3 * 4096 - 16, '\x5a');
        db.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Log::Capture log;
    SqlitePreferenceStore store(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3.corrupt-1"));
    EXPECT_FALSE(store.HasKey("key1"));
}

TEST(SqlitePreferenceStore, ForeignRowsReadAsDefaultWithAWarning) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    { SqlitePreferenceStore(file).SetInt("Coin", 10); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Written through SQLite directly, because SetInt could not store these: 5000000000 is above
    // the int limit of 2147483647, and 1.5 is not a whole number.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Big', 5000000000), ('Real', 1.5)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Log::Capture log;
    SqlitePreferenceStore store(file);
    // The caller's default comes back rather than a cut-off or rounded number.
    EXPECT_EQ(store.GetInt("Big", -1), -1);
    EXPECT_EQ(store.GetInt("Real", -1), -1);
    EXPECT_EQ(store.GetInt("Coin"), 10);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("\"Big\""));
}

TEST(SqlitePreferenceStore, UnusableFolderFallsBackToMemory) {
    TempDir dir;
    // A regular file in the path stops the folder from being created whatever rights the test runs
    // with, so this also works as root.
    WriteFile(dir / "blocker", "a file where the folder should be");
    Log::Capture log;
    auto store = SqlitePreferenceStore::OpenInDataFolder((dir / "blocker" / "formdash").string());
    ASSERT_NE(store, nullptr);
    // The null cast shows that the returned store is of another type, while callers still get a
    // usable object and not a null pointer.
    EXPECT_EQ(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    store->SetInt("Coin", 3);
    EXPECT_EQ(store->GetInt("Coin"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains((dir / "blocker").string()));
}

TEST(SqlitePreferenceStore, OpensInTheDataFolder) {
    TempDir dir;
    auto store = SqlitePreferenceStore::OpenInDataFolder((dir / "nested" / "data").string());
    // Neither "nested" nor "data" exists beforehand, so opening has to create both levels.
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "nested" / "data" / SqlitePreferenceStore::FileName));
}

TEST(DataPaths, ResolvesExplicitThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(DataPaths::Resolve("/given"), "/given");
        EXPECT_EQ(DataPaths::Resolve(), "/xdg/formdash");
    }
    {
        // A relative XDG_DATA_HOME is passed over as if it were unset, so the answer falls back to
        // the folder under HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(DataPaths::Resolve(), "/home/player/.local/share/formdash");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataPaths::Resolve(), "/home/player/.local/share/formdash");
}

TEST(DataPaths, PrepareCreatesTheFolderOrSaysWhy) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(DataPaths::Prepare((dir / "a" / "b").string(), error), dir / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));

    WriteFile(dir / "file", "");
    // An empty path is the sign of failure; the reason is in error, which must name the path that
    // is in the way.
    EXPECT_TRUE(DataPaths::Prepare((dir / "file").string(), error).empty());
    EXPECT_NE(error.find((dir / "file").string()), std::string::npos);
}
