// The preference store's decoding of what it finds on disk: a database whose
// rows hold any SQLite type under the game's keys (or a file that is not a
// database at all), opened as a launch opens it and read through the game's
// typed accessors, which heal what is out of range.
//
// Input: either a raw database file (it starts "SQLite format 3"), or lines
// of rows: a type letter (i integer, r real, t text, b blob, n null), the
// key, '=', the value.
#include <sqlite3.h>

#include <memory>
#include <sstream>

#include "FuzzSupport.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"

namespace {

// The rows' database, made in memory and written to `file` in one go: a
// database built on disk would cost its journal's files at every input.
void WriteRows(const std::filesystem::path& file, const std::string& text) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return sqlite3_close(db), void();
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, ?)", -1, &insert, nullptr);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (line.size() < 2 || equals == std::string::npos) continue;
        const std::string key = line.substr(1, equals - 1);
        const std::string value = line.substr(equals + 1);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        switch (line[0]) {
            case 'i':
                sqlite3_bind_int64(insert, 2, std::strtoll(value.c_str(), nullptr, 10));
                break;
            case 'r':
                sqlite3_bind_double(insert, 2, std::strtod(value.c_str(), nullptr));
                break;
            case 'b':
                sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
                break;
            case 'n':
                sqlite3_bind_null(insert, 2);
                break;
            default:
                sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_int64 bytes = 0;
    if (unsigned char* image = sqlite3_serialize(db, "main", &bytes, 0)) {
        Fuzz::WriteFile(file, image, static_cast<size_t>(bytes));
        sqlite3_free(image);
    }
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Engine::Log::Capture log;
    static Engine::World world(
        std::make_shared<Engine::SteppedClock>());  // where the game's event hub is looked for
    const std::filesystem::path folder = Fuzz::Scratch() / "prefs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / Engine::SqlitePreferenceStore::FileName;
    const std::string text = Fuzz::Text(data, size);
    if (text.rfind("SQLite format 3", 0) == 0)
        Fuzz::WriteFile(file, data, size);
    else
        WriteRows(file, text);

    std::shared_ptr<Engine::SqlitePreferenceStore> store;
    try {
        store = std::make_shared<Engine::SqlitePreferenceStore>(file);
    } catch (const std::runtime_error&) {
        return 0;  // no database can be made there: the launch plays from memory
    }
    Engine::PlayerPrefs::SetStore(store);
    UserData::CurrentLevel();
    UserData::Coin();
    UserData::CurrentPet();
    UserData::CurrentSkin();
    UserData::CachePetTime();
    UserData::UniqueStartedLevel();
    UserData::UniqueCompletedLevel();
    UserData::LastRateLevel();
    UserData::IsSound();
    UserData::IsMusic();
    UserData::IsVibrate();
    UserData::IsFirstShowCollap();
    for (int type = 0; type < Configs::ANIMAL_TYPE_COUNT; ++type)
        Utils::GetAnimalLevel(static_cast<Configs::ANIMAL_TYPE>(type));
    UserData::AddCoin(1000);
    UserData::SetCurrentLevel(Utils::SaturatingAdd(UserData::CurrentLevel(), 1));
    Engine::PlayerPrefs::SetStore(nullptr);
    return 0;
}
