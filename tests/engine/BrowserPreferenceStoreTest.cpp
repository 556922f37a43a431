// The browser's preference store over a page storage that lives in a map, as
// local storage lives on past the page: a second store on the same storage is
// the page after a reload.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/BrowserPreferenceStore.h"

using namespace Engine;

namespace {

class MapStorage final : public IPageStorage {
public:
    std::optional<std::string> Get(const std::string& name) override {
        auto it = entries.find(name);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& name, const std::string& value) override {
        if (full) return false;
        entries[name] = value;
        return true;
    }
    void Remove(const std::string& name) override { entries.erase(name); }

    std::map<std::string, std::string> entries;
    bool full = false;  // refuses every write, as a full or turned-off storage does
};

constexpr const char* kEntry = BrowserPreferenceStore::EntryName;

}  // namespace

TEST(BrowserPreferenceStore, EverySetIsInTheStorageAtOnceWithItsType) {
    auto storage = std::make_shared<MapStorage>();
    BrowserPreferenceStore store(storage);
    store.SetInt("CurrentLevel", 7);
    store.SetInt("Coin", INT32_MIN);
    store.SetString("Name", "关卡解锁 ✓ émoji 🐎");
    store.SetString("Binary", std::string("a\0b", 3));
    store.SetInt("Temp", 1);
    store.DeleteKey("Temp");
    store.SetInt("Changed", 1);
    store.SetString("Changed", "now text");

    // The page reloads while the first store still lives: nothing waits for a flush.
    BrowserPreferenceStore reloaded(storage);
    EXPECT_EQ(reloaded.GetInt("CurrentLevel", 1), 7);
    EXPECT_EQ(reloaded.GetInt("Coin"), INT32_MIN);
    EXPECT_EQ(reloaded.GetString("Name"), "关卡解锁 ✓ émoji 🐎");
    EXPECT_EQ(reloaded.GetString("Binary"), std::string("a\0b", 3));
    EXPECT_FALSE(reloaded.HasKey("Temp"));
    EXPECT_EQ(reloaded.GetString("Changed"), "now text");
    // A key read as the other type answers with the caller's default.
    EXPECT_EQ(reloaded.GetInt("Name", 42), 42);
    EXPECT_EQ(reloaded.GetString("CurrentLevel", "none"), "none");

    store.DeleteAll();
    EXPECT_FALSE(BrowserPreferenceStore(storage).HasKey("CurrentLevel"));
}

TEST(BrowserPreferenceStore, DamagedEntryIsMovedAsideAndStoreStartsOnDefaults) {
    for (const std::string damaged : {"{\"Coin\": 12", "[1, 2]", "\"text\"", ""}) {
        SCOPED_TRACE(damaged);
        auto storage = std::make_shared<MapStorage>();
        storage->entries[kEntry] = damaged;
        storage->entries[std::string(kEntry) + ".corrupt-1"] = "an older damaged entry";
        {
            Log::Capture log;
            BrowserPreferenceStore store(storage);
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
            EXPECT_TRUE(log.Contains(std::string(kEntry) + ".corrupt-2"));
            EXPECT_EQ(store.GetInt("Coin", 0), 0);
            store.SetInt("CurrentLevel", 2);
        }
        // Nothing was deleted: the damaged text waits under the first free number.
        EXPECT_EQ(storage->entries[std::string(kEntry) + ".corrupt-2"], damaged);
        EXPECT_EQ(storage->entries[std::string(kEntry) + ".corrupt-1"], "an older damaged entry");
        EXPECT_EQ(BrowserPreferenceStore(storage).GetInt("CurrentLevel"), 2);
    }
}

TEST(BrowserPreferenceStore, DamagedEntryThatCannotBeCopiedIsNeverOverwritten) {
    auto storage = std::make_shared<MapStorage>();
    storage->entries[kEntry] = "{broken";
    storage->full = true;
    Log::Capture log;
    BrowserPreferenceStore store(storage);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    storage->full = false;
    store.SetInt("Coin", 5);
    EXPECT_EQ(store.GetInt("Coin"), 5);  // this visit still plays
    EXPECT_EQ(storage->entries[kEntry], "{broken");
    EXPECT_EQ(storage->entries.size(), 1u);
}

TEST(BrowserPreferenceStore, RefusedWritesAreReportedOnceAndKeptForTheVisit) {
    auto storage = std::make_shared<MapStorage>();
    BrowserPreferenceStore store(storage);
    store.SetInt("Coin", 1);
    storage->full = true;
    Log::Capture log;
    store.SetInt("Coin", 2);
    store.SetInt("Coin", 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(store.GetInt("Coin"), 3);
    // Once the storage takes writes again, the next Set saves everything.
    storage->full = false;
    store.SetInt("CurrentLevel", 4);
    BrowserPreferenceStore reloaded(storage);
    EXPECT_EQ(reloaded.GetInt("Coin"), 3);
    EXPECT_EQ(reloaded.GetInt("CurrentLevel"), 4);
}

TEST(BrowserPreferenceStore, ForeignValuesReadAsDefaultWithAWarning) {
    auto storage = std::make_shared<MapStorage>();
    storage->entries[kEntry] = R"({"Coin": 10, "Big": 5000000000, "Real": 1.5, "List": [1], "Name": "Ann"})";
    Log::Capture log;
    BrowserPreferenceStore store(storage);
    EXPECT_EQ(store.GetInt("Coin"), 10);
    EXPECT_EQ(store.GetString("Name"), "Ann");
    EXPECT_EQ(store.GetInt("Big", -1), -1);
    EXPECT_EQ(store.GetInt("Real", -1), -1);
    EXPECT_FALSE(store.HasKey("List"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("\"Big\""));
    // Saving keeps them as they were until the game sets one.
    store.SetInt("Real", 2);
    BrowserPreferenceStore reloaded(storage);
    EXPECT_EQ(reloaded.GetInt("Real"), 2);
    EXPECT_NE(storage->entries[kEntry].find("\"Big\":5000000000"), std::string::npos);
    EXPECT_NE(storage->entries[kEntry].find("\"List\":[1]"), std::string::npos);
}
