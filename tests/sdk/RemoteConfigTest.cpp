/*
 * Checks how remote values travel from a JSON values file through FirebaseManager into PlayerPrefs
 * and out again through the getters of QM_Data. A typical test writes the file, calls
 * StartAndFetch, which runs frames until the fetch reports, and then reads the values and the
 * captured log. The preference store outlives Relaunch while the world and the clients are
 * rebuilt, so stored values can be told from fetched ones. A log capture must exist before the
 * step whose warnings it counts.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "sdk/CheckQC.h"
#include "sdk/QM_Data.h"
#include "sdk/clients/LocalRemoteConfigClient.h"

using namespace QuillmoorSDK;
using Engine::LogLevel;
using Engine::PlayerPrefs;

namespace {

class RemoteConfigTest : public SdkTest {
protected:
    // Starts the managers and runs until the first copy step has stored the values.
    FirebaseManager* StartAndFetch() {
        // StartFirebase runs one frame of 1/60 s, well under the fixture's fetch delay of 0.1 s,
        // so a handler added afterwards still hears the first result.
        FirebaseManager* firebase = StartFirebase();
        fetched = -1;
        // The event is static and outlives a relaunch. Without this removal a second call in one
        // test would leave two handlers writing to fetched.
        FirebaseManager::OnRemoteConfigFetched->Remove(handler);
        handler = FirebaseManager::OnRemoteConfigFetched->Add([this](bool ok) { fetched = ok ? 1 : 0; });
        // A timeout leaves fetched at -1, which matches neither the 0 nor the 1 that tests expect.
        // ASSERT_TRUE cannot be used here because the method returns a value.
        EXPECT_TRUE(RunUntil([&] { return fetched != -1; }, 5.0));
        return firebase;
    }
    // The handler captures this fixture, so it must leave the static event before the fixture is
    // destroyed, or a later test's fetch would call into a dead object.
    void TearDown() override {
        FirebaseManager::OnRemoteConfigFetched->Remove(handler);
        SdkTest::TearDown();
    }
    // -1 while no result has arrived, 0 after a failed fetch, 1 after a successful one.
    int fetched = -1;
    int64_t handler = 0;
};

// Counts the warnings that contain both texts. An empty text is found in every line, so passing ""
// for b searches for a alone.
int WarningsMentioning(const Engine::Log::Capture& log, const std::string& a, const std::string& b) {
    int n = 0;
    for (auto& line : log.lines())
        n += line.level == LogLevel::Warning && line.text.find(a) != std::string::npos &&
             line.text.find(b) != std::string::npos;
    return n;
}

TEST_F(RemoteConfigTest, DefaultsOfTheKeyListApplyBeforeAnyFetch) {
    // No values file is written and only one frame runs, so the numbers below can only be
    // defaults.
    StartFirebase();
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 30);
    EXPECT_EQ(QM_Data::GetIntData("pet_time_config"), 180);
    EXPECT_TRUE(QM_Data::GetBoolData("rating_popup"));
    EXPECT_FALSE(QM_Data::GetBoolData("require_connection"));
    EXPECT_TRUE(QM_Data::MediationEnableAd());
    EXPECT_EQ(QM_Data::AFInterDisplayedTime(), 0);
}

// A read before the services object exists creates the manager, which then
// lives through scene loads like the one the boot scene holds.
TEST_F(RemoteConfigTest, AManagerCreatedByAnEarlyReadSurvivesSceneLoads) {
    tw->world.RegisterScene(0, "Load", [](Engine::Scene&) {});
    tw->world.RegisterScene(1, "Race", [](Engine::Scene&) {});
    tw->world.LoadScene(0);
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 30);
    Engine::SceneManager::LoadSceneAsync(1);
    // The load is asynchronous and needs frames to finish. The ASSERT after it proves the scene
    // really changed before survival is judged.
    Run(0.5);
    ASSERT_EQ(tw->world.activeScene()->buildIndex(), 1);
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 30);
    EXPECT_NE(FirebaseManager::Instance(), nullptr);
}

TEST_F(RemoteConfigTest, OnlyOneIsTrueAndUnknownKeysWarnEveryTime) {
    StartFirebase();
    // The default of this key is true, so a false result comes from the stored 2: a bool is true
    // only when exactly 1 is stored.
    PlayerPrefs::SetInt("rating_popup", 2);
    EXPECT_FALSE(QM_Data::GetBoolData("rating_popup"));
    Engine::Log::Capture log;
    EXPECT_EQ(QM_Data::GetIntData("no_such_key"), 0);
    EXPECT_FALSE(QM_Data::GetBoolData("no_such_key"));
    EXPECT_EQ(QM_Data::GetStringData("no_such_key"), "");
    // Three reads through three getters give three warnings, so an unknown key is not reported
    // just once.
    EXPECT_EQ(WarningsMentioning(log, "Fetching Remote Config Data Key no_such_key not found!", ""), 3);
}

TEST_F(RemoteConfigTest, AGoodValuesFileIsStoredAndSurvivesARelaunch) {
    WriteValues(R"({"ads_interval": 45, "rating_popup": false, "show_mrec": true, "collap_time_count": 12.9,
                    "rate_interval": -0.7, "unknown_key": 5})");
    FirebaseManager* firebase = StartAndFetch();
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(firebase->FetchStatus(), FirebaseManager::STATUS::SUCCESS);
    EXPECT_TRUE(FirebaseManager::IsReady());
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 45);
    EXPECT_FALSE(QM_Data::GetBoolData("rating_popup"));
    EXPECT_TRUE(QM_Data::GetBoolData("show_mrec"));
    EXPECT_EQ(QM_Data::GetIntData("collap_time_count"), 12);  // truncated towards zero
    // Rounding down or to the nearest would both give -1 here, and the default is 3, so 0 proves
    // truncation.
    EXPECT_EQ(QM_Data::GetIntData("rate_interval"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("unknown_key"));      // only listed keys are stored
    EXPECT_FALSE(PlayerPrefs::HasKey("pet_time_config"));  // not in the values: the default stays

    // The next launch reads the stored values before it fetches anything.
    std::filesystem::remove(dir / "values.json");
    // With the file gone, 45 can only come from the store, since the default is 30.
    Relaunch();
    StartFirebase();
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 45);
    EXPECT_TRUE(QM_Data::GetBoolData("show_mrec"));
}

// A values file that cannot be used leaves every stored value (or default) in
// force, with one warning naming the file, and reports the fetch as failed.
TEST_F(RemoteConfigTest, MissingOrCorruptValuesLoseNothing) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* mentions;
    };
    const Case cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"syntax error", "{\n  \"ads_interval\": 45,\n  oops\n}", ":3:3"},
        {"not an object", "[1, 2, 3]", "must hold a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store holding only 50, which differs from both the
        // default 30 and the 45 in the broken file. rating_popup stays unset, so its default is
        // checked too.
        prefs->DeleteAll();
        PlayerPrefs::SetInt("ads_interval", 50);
        std::filesystem::remove(dir / "values.json");
        if (c.text) WriteValues(c.text);
        Relaunch();
        Engine::Log::Capture log;
        FirebaseManager* firebase = StartAndFetch();
        EXPECT_EQ(fetched, 0);
        EXPECT_EQ(firebase->FetchStatus(), FirebaseManager::STATUS::FAIL);
        EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 50);
        EXPECT_TRUE(QM_Data::GetBoolData("rating_popup"));
        EXPECT_EQ(WarningsMentioning(log, settings.remoteValuesFile, c.mentions), 1);
        EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    }
}

TEST_F(RemoteConfigTest, AValueOfTheWrongTypeKeepsTheStoredValueWithOneWarning) {
    PlayerPrefs::SetInt("ads_interval", 50);
    // The bad values are a string for a number, a number for a bool, an integer above the 32-bit
    // limit of 2147483647, and an array.
    WriteValues(R"({"ads_interval": "soon", "rating_popup": 1, "rating_location": 3000000000,
                    "show_mrec": true, "new_pet_config": [1]})");
    Engine::Log::Capture log;
    StartAndFetch();
    // The file itself parsed, so the fetch succeeds even though single values were refused.
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 50);
    EXPECT_TRUE(QM_Data::GetBoolData("rating_popup"));
    EXPECT_EQ(QM_Data::GetIntData("rating_location"), 5);
    EXPECT_EQ(QM_Data::GetIntData("new_pet_config"), 2);
    EXPECT_TRUE(QM_Data::GetBoolData("show_mrec"));  // the good values of the same file are taken
    for (const char* key : {"ads_interval", "rating_popup", "rating_location", "new_pet_config"}) {
        SCOPED_TRACE(key);
        // The space after the key keeps it from matching a longer key that begins the same way.
        EXPECT_EQ(WarningsMentioning(log, settings.remoteValuesFile, std::string("key ") + key + " "), 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST_F(RemoteConfigTest, CollapsibleAndVersionSwitchesAreNoticedWhenFetched) {
    int versionShown = 0;
    // Adds 1 for true and 0 for false, so a total of 1 means exactly one call asked to show the
    // text.
    QM_GameHooks::Get().ShowVersionText = [&](bool show) { versionShown += show; };
    WriteValues(R"({"show_collap_ad": false, "enable_version_text": true})");
    FirebaseManager* firebase = StartAndFetch();
    // The flag is set although the fetched value is false: it records that the switch arrived, not
    // what it holds.
    EXPECT_TRUE(firebase->IsGetRemoteCollap);
    EXPECT_EQ(versionShown, 1);
}

TEST_F(RemoteConfigTest, AFailedFetchIsRetriedWhenTheConnectionComesBack) {
    // No values file exists yet, which makes this first fetch fail.
    FirebaseManager* firebase = StartAndFetch();
    ASSERT_EQ(firebase->FetchStatus(), FirebaseManager::STATUS::FAIL);
    WriteValues(R"({"ads_interval": 20})");
    SDKManager::CheckFirebaseStatus();
    ASSERT_TRUE(RunUntil([&] { return firebase->FetchStatus() == FirebaseManager::STATUS::SUCCESS; }, 5.0));
    // Waited for separately, so the test does not depend on the values being stored in the same
    // frame as the status changes.
    ASSERT_TRUE(RunUntil([&] { return QM_Data::GetIntData("ads_interval") == 20; }, 5.0));
}

// A service that refuses a fetch as too soon keeps what was activated before.
TEST_F(RemoteConfigTest, AThrottledFetchKeepsTheActivatedValues) {
    WriteValues(R"({"ads_interval": 45})");
    FirebaseManager* firebase = StartAndFetch();
    ASSERT_EQ(QM_Data::GetIntData("ads_interval"), 45);
    // Set only after the first fetch has succeeded, so that just the second one falls inside the
    // interval.
    static_cast<LocalRemoteConfigClient&>(*clients.remoteConfig).SetMinimumFetchInterval(3600.0);
    WriteValues(R"({"ads_interval": 20})");
    Engine::Log::Capture log;
    // Without this reset the wait below would end at once on the 1 left by the first fetch.
    fetched = -1;
    firebase->FetchDataAsync();
    ASSERT_TRUE(RunUntil([&] { return fetched != -1; }, 5.0));
    EXPECT_TRUE(log.Contains("Fetch throttled until "));
    EXPECT_EQ(firebase->FetchStatus(), FirebaseManager::STATUS::FAIL);
    EXPECT_EQ(fetched, 0);
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 45);
}

TEST_F(RemoteConfigTest, WithoutAKeyListNothingIsCopiedAndReadsFail) {
    Engine::Resources::SetContentRoot(dir.path);  // a content folder without the key list
    WriteValues(R"({"ads_interval": 45})");
    bool checked = false;
    Engine::Log::Capture log;
    // Built by hand instead of through StartFirebase, which runs a frame before it returns; the
    // listener has to be attached before that.
    Engine::GameObject* go = Engine::GameObject::Create("Services");
    auto* firebase = go->AddComponent<FirebaseManager>();
    firebase->OnCheckRemoteConfig.Add([&] { checked = true; });
    // Twenty times the fetch delay, so a copy step that was going to run would have done so.
    Run(2.0);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(log.Contains("Remote Config not set"));
    EXPECT_FALSE(PlayerPrefs::HasKey("ads_interval"));
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 0);
}

// Every number has a range the game can use: a fetched value outside is
// refused and the stored one stays; a stored one outside reads as the nearest.
TEST_F(RemoteConfigTest, NumbersOutsideTheirRangeAreRefusedWithOneWarningEach) {
    PlayerPrefs::SetInt("ads_interval", 50);
    PlayerPrefs::SetInt("pet_time_config", 120);
    PlayerPrefs::SetInt("collap_time_count", -40);  // a damaged store
    // 2147483647 fits an int but exceeds the key's maximum of 86400, while 1e30 fits no int. 2.5
    // is within range and is stored as 2 with a warning about the fraction.
    WriteValues(R"({"ads_interval": -5, "pet_time_config": 2147483647, "rate_interval": 1e30,
                    "inter_delay_time": 2.5, "new_pet_config": 7})");
    Engine::Log::Capture log;
    FirebaseManager* firebase = StartAndFetch();
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 50);
    EXPECT_EQ(QM_Data::GetIntData("pet_time_config"), 120);
    EXPECT_EQ(QM_Data::GetIntData("rate_interval"), 3);  // the default stays
    EXPECT_EQ(QM_Data::GetIntData("inter_delay_time"), 2);
    EXPECT_EQ(QM_Data::GetIntData("new_pet_config"), 7);  // any number: other than 1 or 2 is off
    for (const char* key : {"ads_interval", "pet_time_config", "rate_interval"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(WarningsMentioning(log, settings.remoteValuesFile, std::string("key ") + key + " "), 1);
    }
    EXPECT_TRUE(log.Contains("key pet_time_config holds 2147483647, outside 0 to 86400"));
    EXPECT_EQ(WarningsMentioning(log, "key inter_delay_time holds 2.5", "whole number 2"), 1);
    for (int read = 0; read < 3; ++read) EXPECT_EQ(QM_Data::GetIntData("collap_time_count"), 0);
    EXPECT_EQ(WarningsMentioning(log, "collap_time_count is -40", "0 is used"), 1);
    // Three refused values, one dropped fraction and one stored value out of range; the reads
    // repeated above add nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);

    // The next fetch of the same values refuses again, but the fraction was told.
    Engine::Log::Capture again;
    fetched = -1;
    firebase->FetchDataAsync();
    EXPECT_TRUE(RunUntil([&] { return fetched != -1; }, 5.0));
    EXPECT_EQ(WarningsMentioning(again, settings.remoteValuesFile, "key ads_interval "), 1);
    EXPECT_EQ(WarningsMentioning(again, settings.remoteValuesFile, "key inter_delay_time"), 0);
}

TEST_F(RemoteConfigTest, ABrokenKeyListEntryIsLeftOutAndNamed) {
    std::filesystem::create_directories(dir / "RemoteConfig");
    std::ofstream(dir / "RemoteConfig/RemoteConfigData.json") << R"({"_data": [
  {"VariableName": "ads_interval", "Type": "NUMBER", "DefaultValue": "30"},
  {"VariableName": "rate_interval", "Type": "NUMBER", "DefaultValue": "three"},
  {"VariableName": "show_mrec", "Type": "FLAG", "DefaultValue": "true"},
  {"VariableName": "pet_time_config", "Type": "NUMBER", "DefaultValue": "180", "Max": 60},
  {"VariableName": "collap_time_count", "Type": "NUMBER", "DefaultValue": "5", "Min": 9, "Max": 1}
]})";
    Engine::Resources::SetContentRoot(dir.path);
    Engine::Log::Capture log;
    StartFirebase();
    EXPECT_EQ(QM_Data::GetIntData("ads_interval"), 30);
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    for (const char* where : {"RemoteConfigData.json:3:", "RemoteConfigData.json:4:",
                              "RemoteConfigData.json:5:", "RemoteConfigData.json:6:"})
        EXPECT_TRUE(log.Contains(where)) << where;
    EXPECT_EQ(QM_Data::GetIntData("rate_interval"), 0);  // left out: not found
}

TEST_F(RemoteConfigTest, CheckQCSeedsItsSwitchOncePerInstall) {
    WriteValues(R"({"hien_qc": false})");
    Engine::GameObject* go = Engine::GameObject::Create("QC");
    auto* qc = go->AddComponent<CheckQC>();
    ASSERT_EQ(CheckQC::Instance(), qc);
    // No frame has run yet, so adding the component is what stored the value. The fallback -1
    // would show a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("hien_qc", -1), 1);  // the authored value, on the first install
    EXPECT_TRUE(qc->CheckCondition());
    StartAndFetch();
    EXPECT_FALSE(QM_Data::GetBoolData("hien_qc"));  // the fetch overwrites it

    // The store still holds the fetched false. No frame runs after this, so a true below could
    // only come from a second seeding.
    Relaunch();
    Engine::GameObject::Create("QC")->AddComponent<CheckQC>();
    EXPECT_FALSE(QM_Data::GetBoolData("hien_qc"));  // not seeded again
}

}  // namespace
