/*
 * Checks the layer between the engine and the game: saved player values, small number and text
 * helpers, the two kinds of singleton and the event hub. Tests of saved values often write raw
 * entries through PlayerPrefs and read them back through UserData or Utils, so that the stored
 * number and its meaning can be told apart. Tests that depend on destruction call Destroy and then
 * run a frame before they look at the result. Tests that need a world get it from the fixture or
 * make one themselves before touching any engine service.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/shell/GameManager.h"
#include "sdk/QM_Singleton.h"

using namespace Engine;
using Configs::ANIMAL_TYPE;

namespace {
class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform = std::make_shared<TestPlatform>();
        Platform::Set(platform);
    }
    TestWorld tw;
    // Kept after being handed to the engine, so that a test can make the device fail and read what
    // was asked of it.
    std::shared_ptr<TestPlatform> platform;
};
}  // namespace

// Nothing is stored beforehand, so each getter answers with its default. Level and skin count from
// 1, while 0 is a valid coin balance and pet value.
TEST_F(FoundationTest, FreshInstallDefaults) {
    EXPECT_EQ(UserData::CurrentLevel(), 1);
    EXPECT_EQ(UserData::Coin(), 0);
    EXPECT_TRUE(UserData::IsSound());
    EXPECT_TRUE(UserData::IsMusic());
    EXPECT_TRUE(UserData::IsVibrate());
    EXPECT_EQ(UserData::CurrentSkin(), 1);
    EXPECT_EQ(UserData::CurrentPet(), 0);
}

// The stored 2 tells "equals 1" apart from "is not zero": a plain nonzero test would read both
// keys as true.
TEST_F(FoundationTest, BooleansAndOnceKeysAreTrueOnlyForOne) {
    PlayerPrefs::SetInt(Configs::IS_SOUND, 2);
    EXPECT_FALSE(UserData::IsSound());
    PlayerPrefs::SetInt("First_boost", 2);
    EXPECT_FALSE(UserData::CheckUniqueKey("First_boost"));
    UserData::SetUniqueKey("First_boost");
    EXPECT_TRUE(UserData::CheckUniqueKey("First_boost"));
}

TEST_F(FoundationTest, CoinAndPetSettersRaiseTheirEvents) {
    auto* hub = GameObject::Create("GameManager")->AddComponent<GameManager>();
    int coins = 0, pets = 0;
    hub->OnCoinChanged.Add(this, [&] { ++coins; });
    hub->OnPetChange.Add(this, [&] { ++pets; });
    UserData::SetCoin(0);  // the same value still counts as a write
    UserData::SetCoin(0);
    UserData::SetCurrentPet(3);
    EXPECT_EQ(coins, 2);
    EXPECT_EQ(pets, 1);
    EXPECT_EQ(UserData::CurrentPet(), 3);
}

// A damaged save heals to the nearest sound value, says so once and keeps
// the meanings the store's readers give: a zoo level of 5 reads as 2, a
// boolean of 2 reads as false.
TEST_F(FoundationTest, StoredValuesOutsideTheirRangeHealOnceWithOneWarning) {
    // Each row writes a raw value under key and reads it through the public getter. The key also
    // serves to find the warning and to look at the entry after healing.
    struct Case {
        const char* key;
        std::function<void()> store;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {"CurrentLevel", [] { PlayerPrefs::SetInt("CurrentLevel", 0); }, UserData::CurrentLevel, 1},
        {"CurrentLevel", [] { PlayerPrefs::SetInt("CurrentLevel", INT32_MIN); }, UserData::CurrentLevel, 1},
        {"CurrentLevel", [] { PlayerPrefs::SetString("CurrentLevel", "abc"); }, UserData::CurrentLevel, 1},
        {"Coin", [] { PlayerPrefs::SetInt("Coin", -40); }, UserData::Coin, 0},
        {"Coin", [] { PlayerPrefs::SetString("Coin", "0"); }, UserData::Coin, 0},
        {"CachePetTime", [] { PlayerPrefs::SetInt("CachePetTime", -1); }, UserData::CachePetTime, 0},
        {"CurrentPet", [] { PlayerPrefs::SetInt("CurrentPet", -2); }, UserData::CurrentPet, 0},
        {"Level_FISH", [] { PlayerPrefs::SetInt("Level_FISH", -3); },
         [] { return Utils::GetAnimalLevel(ANIMAL_TYPE::FISH); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Several rows share a key, so a value or type left by the previous row must not reach the
        // next one.
        PlayerPrefs::Store().DeleteAll();
        c.store();
        // Opened after the bad value is stored, so that the count covers the two reads alone.
        Log::Capture log;
        EXPECT_EQ(c.read(), c.expected);
        // The first read has already replaced the bad entry, so this one finds a sound value and
        // must not warn again.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(std::string("saved \"") + c.key + "\""));
        // The fallback 99 is no row's expected value, so a key that was deleted instead of
        // rewritten would fail here.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.expected) << "the healed value is written back";
    }
    // Values whose reading already has a meaning are kept as they are.
    PlayerPrefs::SetInt("Level_HORSE", 5);
    PlayerPrefs::SetInt(Configs::IS_MUSIC, 2);
    Log::Capture log;
    EXPECT_EQ(Utils::GetAnimalLevel(ANIMAL_TYPE::HORSE), 2);
    EXPECT_FALSE(UserData::IsMusic());
    // The cap of 2 applies to the reading only; the stored 5 must survive it.
    EXPECT_EQ(PlayerPrefs::GetInt("Level_HORSE"), 5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(FoundationTest, CoinAndLevelArithmeticSaturates) {
    EXPECT_EQ(Utils::SaturatingAdd(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(Utils::SaturatingAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(Utils::SaturatingAdd(5, -7), -2);
    UserData::SetCoin(INT32_MAX - 10);
    // The plain sum would be 2147484137, which is 490 above INT32_MAX, so the balance stops at the
    // maximum.
    UserData::AddCoin(500);
    EXPECT_EQ(UserData::Coin(), INT32_MAX);
    // INT32_MAX plus INT32_MIN is -1, which does not overflow; the 0 comes from the floor on the
    // balance, not from the saturating sum.
    UserData::AddCoin(INT32_MIN);
    EXPECT_EQ(UserData::Coin(), 0) << "a balance never goes below 0";
}

// Levels up to 60 use the map of their own number, padded to two digits. Later levels cycle
// through the 50 maps 11 to 60, leaving out the first ten: 61 gives 11, 110 gives 60 and 111
// starts again at 11.
TEST(UtilsTest, MapIds) {
    const std::pair<int, const char*> cases[] = {{1, "01"},   {5, "05"},   {9, "09"},   {10, "10"},
                                                 {42, "42"},  {60, "60"},  {61, "11"},  {109, "59"},
                                                 {110, "60"}, {111, "11"}, {160, "60"}, {161, "11"}};
    for (auto [level, map] : cases) EXPECT_EQ(Utils::GetMapId(level), map) << "level " << level;
}

// Thousands keep up to one decimal, millions two and billions three, with trailing zeros dropped.
// The unit is picked before rounding, so 999999 becomes 1000K and not 1M. Halves round away from
// zero, as 1050 gives 1.1K. INT64_MIN is listed because its magnitude does not fit in int64_t, so
// simply negating it would overflow.
TEST(UtilsTest, FormatNumber) {
    const std::pair<int64_t, const char*> cases[] = {{0, "0"},
                                                     {999, "999"},
                                                     {-999, "-999"},
                                                     {1000, "1K"},
                                                     {-1000, "-1K"},
                                                     {1500, "1.5K"},
                                                     {1049, "1K"},
                                                     {1050, "1.1K"},
                                                     {999'999, "1000K"},
                                                     {1'000'000, "1M"},
                                                     {2'000'000, "2M"},
                                                     {1'234'567, "1.23M"},
                                                     {1'235'000, "1.24M"},
                                                     {999'999'999, "1000M"},
                                                     {1'000'000'000, "1B"},
                                                     {1'234'567'890, "1.235B"},
                                                     {-2'500'000'000, "-2.5B"},
                                                     {INT64_MIN, "-9223372036.855B"}};
    for (auto [n, text] : cases) EXPECT_EQ(Utils::FormatNumber(n), text) << n;
}

TEST(UtilsTest, AnimKeys) {
    using Configs::ANIM_STATE;
    EXPECT_EQ(Utils::GetAnimKey(ANIM_STATE::RUN), "Run");
    EXPECT_EQ(Utils::GetAnimKey(ANIM_STATE::CELEBRATION), "Celeb");
    EXPECT_EQ(Utils::GetAnimKey(ANIM_STATE::FLY), "Fly");
    EXPECT_EQ(Utils::GetAnimKey(ANIM_STATE::IDLE), "Idle");
    // A number cast to the enum, without a key of its own, must fall back to the idle animation.
    EXPECT_EQ(Utils::GetAnimKey(static_cast<ANIM_STATE>(9)), "Idle");
}

TEST_F(FoundationTest, AnimalLevelKeysCarryTheNameAndAreCapped) {
    EXPECT_EQ(Utils::Format("Level_{0}", ANIMAL_TYPE::HORSE), "Level_HORSE");
    EXPECT_EQ(Configs::ToString(static_cast<ANIMAL_TYPE>(1)), "HORSE");
    PlayerPrefs::SetInt("Level_HORSE", 5);
    EXPECT_EQ(Utils::GetAnimalLevel(ANIMAL_TYPE::HORSE), 2);
    PlayerPrefs::SetInt("Level_FISH", -3);
    EXPECT_EQ(Utils::GetAnimalLevel(ANIMAL_TYPE::FISH), 0);
    // Nothing was stored for this animal, so the level is the default 0 and not a healed value.
    EXPECT_EQ(Utils::GetAnimalLevel(ANIMAL_TYPE::CAMEL), 0);
    EXPECT_EQ(Configs::UPGRADE_STATS.size(), 3u);
}

TEST_F(FoundationTest, VibrateHonoursTheSettingAndSwallowsDeviceFailures) {
    Utils::Vibrate();
    EXPECT_EQ(platform->vibrationCount, 1);
    EXPECT_EQ(platform->lastVibrationMs, 100);
    UserData::SetIsVibrate(false);
    Utils::Vibrate();
    // The count stays at 1 because a switched-off setting stops the call before it reaches the
    // device.
    EXPECT_EQ(platform->vibrationCount, 1);
    UserData::SetIsVibrate(true);
    platform->vibrationFails = true;
    Log::Capture log;
    // A device failure may cost a log line but must not reach the caller as an exception.
    EXPECT_NO_THROW(Utils::Vibrate());
    EXPECT_TRUE(log.Contains("Devices not supported vibration"));
}

TEST(UtilsTest, ShuffleKeepsElementsAndIsSeeded) {
    TestWorld tw;
    Random::InitState(7);
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8};
    Utils::Shuffle(a);
    // Seeding again with the same number replays the same random sequence, so equal input must
    // give equal order.
    Random::InitState(7);
    std::vector<int> b{1, 2, 3, 4, 5, 6, 7, 8};
    Utils::Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    // Sorting restores the original list only if the shuffle neither lost nor repeated an element.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // With no elements, an unsigned size minus one would wrap around, so the empty list is tried
    // as well as the single one.
    std::vector<int> empty, one{4};
    Utils::Shuffle(empty);
    Utils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

// ---------------------------------------------------------------- singletons

namespace {
class Director : public Singleton<Director> {};
class AdService : public QuillmoorSDK::QM_Singleton<AdService> {};
// A manager that never remembers itself: found by the search alone.
class Unremembered : public Singleton<Unremembered> {
public:
    // The base version is not called from here, which is what keeps the instance from being
    // remembered.
    void Awake() override {}
};
}  // namespace

// Destroying either copy clears IsValid, even the one that was not remembered. A false IsValid
// therefore does not prove that no instance is left: Instance() still finds the surviving first
// one, and gives null only once both are gone.
TEST_F(FoundationTest, DuplicateSingletonsRememberTheFirstAndAnyDestructionInvalidates) {
    GameObject* a;
    GameObject* b;
    {
        World::ConstructionBatch batch(tw.world);
        a = GameObject::Create("A");
        a->AddComponent<Director>();
        b = GameObject::Create("B");
        b->AddComponent<Director>();
    }
    EXPECT_TRUE(Director::IsValid);
    EXPECT_EQ(Director::Instance(), a->GetComponent<Director>());
    Destroy(b);
    tw.Frame();
    EXPECT_FALSE(Director::IsValid);
    EXPECT_EQ(Director::Instance(), a->GetComponent<Director>());
    Destroy(a);
    tw.Frame();
    EXPECT_FALSE(Director::Exists());
    EXPECT_EQ(Director::Instance(), nullptr);  // never creates one
}

// An object under an inactive parent is not found. The lookup is missed twice in a row to show
// that an earlier miss does not stick: activating the parent, or later adding a new component,
// must make the next lookup succeed.
TEST_F(FoundationTest, SingletonMissedOnceIsFoundWhenOneIsActivatedOrAdded) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    auto* hidden = GameObject::Create("Hidden", holder->transform())->AddComponent<Unremembered>();
    EXPECT_EQ(Unremembered::Instance(), nullptr);
    EXPECT_EQ(Unremembered::Instance(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(Unremembered::Instance(), hidden);

    // The hidden object is a child of the holder and goes with it.
    Destroy(holder);
    tw.Frame();
    EXPECT_EQ(Unremembered::Instance(), nullptr);
    auto* added = GameObject::Create("Added")->AddComponent<Unremembered>();
    EXPECT_EQ(Unremembered::Instance(), added);
}

// Unlike Singleton, this kind makes its own object on first use, named after the class. Once that
// instance is destroyed, Instance() answers null and neither creates a replacement nor adopts
// another copy.
TEST_F(FoundationTest, ServiceSingletonCreatesOnceAndRefusesAfterDestruction) {
    AdService* first = AdService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "AdService");
    EXPECT_EQ(AdService::Instance(), first);
    EXPECT_EQ(tw.world.FindObjectsOfType<AdService>().size(), 1u);

    GameObject::Create("Other")->AddComponent<AdService>();
    Destroy(first->gameObject());
    tw.Frame();
    EXPECT_EQ(AdService::Instance(), nullptr);  // even though another exists
}

TEST_F(FoundationTest, EventHubInvokesInOrderAndSkipsEmptyLists) {
    auto* hub = GameObject::Create("GameManager")->AddComponent<GameManager>();
    std::vector<int> order;
    // Only the addresses matter: they are two distinct owners under which the handlers are added
    // and removed.
    int a = 0, b = 0;
    hub->OnReset.Add(&a, [&] { order.push_back(1); });
    hub->OnReset.Add(&b, [&] {
        order.push_back(2);
        hub->OnReset.Remove(&a);  // unsubscribing during the call is safe
    });
    hub->EmitEvent(Configs::EVEN_TYPE::RESET);
    hub->EmitEvent(Configs::EVEN_TYPE::RESET);
    // The first emit runs both handlers, giving 1 and 2. The second finds only the handler of b
    // and adds another 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    EXPECT_NO_THROW(hub->EmitEvent(Configs::EVEN_TYPE::PET_TIME_CHANGED));
}

namespace {
// Subscribes in Awake, so the hub must exist before this component is added.
class Listener : public Component {
public:
    void Awake() override {
        GameManager::Instance()->OnReset.Add(this, [this] { ++resets; });
    }
    void OnDestroy() override {
        // Once the hub is gone Instance() can return null, so IsValid has to be asked before the
        // pointer is used.
        if (GameManager::IsValid) GameManager::Instance()->OnReset.Remove(this);
    }
    int resets = 0;
};
}  // namespace

// The hub is destroyed a full frame before the listener, so the listener's OnDestroy runs with no
// hub to unsubscribe from.
TEST_F(FoundationTest, ListenerOutlivingTheHubSkipsItsUnsubscription) {
    GameObject* shell = GameObject::Create("GameManager");
    shell->AddComponent<GameManager>();
    GameObject* listener = GameObject::Create("Listener");
    listener->AddComponent<Listener>();
    Destroy(shell);
    tw.Frame();
    EXPECT_FALSE(GameManager::IsValid);
    Destroy(listener);
    EXPECT_NO_FATAL_FAILURE(tw.Frame());
}
