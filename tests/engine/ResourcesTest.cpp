/*
 * Checks how JSON content becomes assets and what is reported when it can't. Text is written under
 * a temporary content root; static Resources calls find it by a path without extension, hand its
 * root node to a loader registered beforehand and cache the result. Read faults are ContentErrors
 * with file, line and column. Load turns them into null and a log line, while ReadContent and
 * LoadChecked let them out to the caller.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <functional>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using namespace Engine;

namespace {

enum class Kind { HORSE, FISH, BIRD };

// Matches the exact case. An empty result is what GetEnum turns into its "unknown name" error, as
// with "LAVA" further down.
std::optional<Kind> ParseKind(std::string_view name) {
    if (name == "HORSE") return Kind::HORSE;
    if (name == "FISH") return Kind::FISH;
    if (name == "BIRD") return Kind::BIRD;
    return std::nullopt;
}

// These defaults differ from the fallbacks in ReadBotData: laps is 0 here and 1 there, color all
// zeros here and all ones there. A test that sees laps equal to 1 knows the reader set it.
struct BotData {
    std::vector<std::string> names;
    float speed = 0;
    int32_t laps = 0;
    glm::vec3 color{0};
    Kind kind = Kind::HORSE;
    bool isHard = false;
    std::string nickname;
};

// Get demands its field and throws ContentError when it is absent or of the wrong type; Optional
// falls back to the given value. The first faulty field in this order is the one reported.
std::shared_ptr<BotData> ReadBotData(const ContentNode& node) {
    auto bot = std::make_shared<BotData>();
    bot->names = node.Get<std::vector<std::string>>("names");
    bot->speed = node.Get<float>("speed");
    bot->laps = node.Optional<int32_t>("laps", 1);
    bot->color = node.Optional<glm::vec3>("color", glm::vec3(1));
    bot->kind = node.GetEnum<Kind>("kind", ParseKind);
    bot->isHard = node.Optional("isHard", false);
    bot->nickname = node.Optional("nickname", "none");
    return bot;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetContentRoot(content.path); }

    TestWorld tw;

    // Takes the same extensionless path as Load and replaces any file already there. Binary mode
    // keeps the bytes as given, which the exact columns and the size limit depend on. The stream
    // is a temporary, so it is flushed and closed before a test loads the file.
    std::filesystem::path Write(const std::string& path, const std::string& text) {
        const auto file = content.path / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    TempDir content;
};

}  // namespace

TEST_F(ResourcesTest, LoadsAFileThroughItsLoaderOnceAndCachesIt) {
    int loads = 0;
    Resources::RegisterLoader<BotData>([&](const ContentNode& node) {
        ++loads;
        return ReadBotData(node);
    });
    Write("BotData/FRA", R"({"names": ["Éloïse", "Léo"], "speed": 7, "color": [0.5, 1, 0], "kind": "FISH",
                            "laps": null})");
    auto bot = Resources::Load<BotData>("BotData/FRA");
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->names, (std::vector<std::string>{"Éloïse", "Léo"}));
    EXPECT_FLOAT_EQ(bot->speed, 7.0f);
    EXPECT_EQ(bot->laps, 1);  // null reads as absent
    EXPECT_EQ(bot->color, glm::vec3(0.5f, 1.0f, 0.0f));
    EXPECT_EQ(bot->kind, Kind::FISH);
    EXPECT_EQ(bot->nickname, "none");

    // This text isn't JSON, so getting the same pointer back shows that the cache answered. After
    // ClearCache the file is read again and the broken text comes to light.
    Write("BotData/FRA", "not read again");
    EXPECT_EQ(Resources::Load<BotData>("BotData/FRA"), bot);
    EXPECT_EQ(loads, 1);
    Resources::ClearCache();
    Log::Capture log;
    EXPECT_EQ(Resources::Load<BotData>("BotData/FRA"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ResourcesTest, SyntaxErrorsNameLineAndColumn) {
    struct Case {
        std::string text;
        int line, column;
        std::string fragment;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7, "expected ':'"},
        {"[1, 2,\n]", 2, 1, "unexpected ']'"},
        {"", 1, 1, "unexpected end of input"},
        {"{\"a\": [1,\n 2", 2, 3, "unexpected end of input"},
        // Columns count characters: the three Chinese characters are one column each.
        {"{\"关卡\": tru }", 1, 11, "invalid literal"},
        {"\xEF\xBB\xBF{\"a\" 1}", 1, 6, "expected ':'"},
        // The parser would silently keep the last of two equal keys.
        {"{\"s\": [{\"a~/\": 1,\n  \"a~/\": 2}]}", 2, 10,
         "/s/0/a~0~1: field \"a~/\" written twice (first at line 1, column 16)"},
        // A number beyond a double is an error at the number, not an abort.
        {"{\"length\":\n  1e400}", 2, 3, "number 1e400 is beyond the range"},
        {"[-1" + std::string(400, '0') + "]", 1, 2, "beyond the range"},
        // Nesting past the limit stops at the first value too deep.
        {std::string(32, '[') + "{\"a\": [" + std::string(40, ']'), 1, 33, "nested more than 32 levels deep"},
        {std::string(100000, '['), 1, 33, "nested more than 32 levels deep"},
    };
    // The same file is overwritten for each case, so ReadContent has to read it anew; an answer
    // kept from the case before would fail the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = Write("Broken/File", c.text);
        try {
            Resources::ReadContent("Broken/File");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), file.string());
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_NE(e.reason().find(c.fragment), std::string::npos) << e.reason();
            // rfind from position 0 can match only at the front, so this is a starts-with test.
            EXPECT_EQ(
                std::string(e.what()).rfind(
                    file.string() + ":" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ", 0),
                0u)
                << e.what();
        }
    }
}

TEST_F(ResourcesTest, SizeAndMagnitudeLimitsAreContentErrors) {
    // A file past the size limit is refused before it is read.
    const auto big = Write("Broken/Big", "[" + std::string(ContentLimits{}.maxBytes, ' ') + "]");
    try {
        Resources::ReadContent("Broken/Big");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), big.string());
        EXPECT_NE(e.reason().find("a content file holds at most"), std::string::npos) << e.what();
    }

    // A double a float cannot hold, and the loaders' own ranges and counts.
    auto doc = ContentDocument::Parse(R"({"f": 1e39, "w": -2, "list": [1, 2, 3]})", "inline");
    // 1e39 fits a double but is beyond the largest float, about 3.4e38, so parsing succeeds and
    // the error comes from Get<float>. Ranges and element counts likewise belong to the read that
    // asks.
    const ContentNode root = doc->Root();
    struct Case {
        std::function<void()> read;
        std::string fragment;
    } cases[] = {
        {[&] { root.Get<float>("f"); }, "inline:1:7: /f: expected number a float holds, found number 1e+39"},
        {[&] { root.GetFloat("w", 0.0f, 10.0f); },
         "inline:1:18: /w: expected number from 0 to 10, found integer -2"},
        {[&] { root["list"].Elements(2); }, "inline:1:30: /list: holds 3 elements; at most 2 are allowed"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.fragment;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.fragment);
        }
    }
    // The range binds a written value, not the fallback: 4.5 lies outside 0 to 1 and is still
    // returned.
    EXPECT_FLOAT_EQ(root.OptionalFloat("absent", 4.5f, 0.0f, 1.0f), 4.5f);
}

TEST_F(ResourcesTest, PositionsOfAWideAndLongKeyedFileStayExact) {
    // Many members under long keys: positions come from one pass, and the
    // last member is still found where it starts.
    std::string text = "{\"" + std::string(5000, 'k') + "\": {";
    for (int i = 0; i < 2000; ++i)
        text += (i ? ",\n\"" : "\"") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}}";
    auto doc = ContentDocument::Parse(text, "wide");
    const ContentNode inner = doc->Root()[std::string(5000, 'k')];
    EXPECT_EQ(inner.size(), 2000u);
    EXPECT_EQ(inner["1999"].Where(), "wide:2000:9");
    // Keys come back in file order; sorted as text, "999" would be last.
    EXPECT_EQ(inner.Keys().back(), "1999");
}

TEST_F(ResourcesTest, TypeAndFieldErrorsPointAtTheValue) {
    const std::string text = R"({
  "name": "Level05",
  "speed": "fast",
  "laps": 2.5,
  "big": 5000000000,
  "segments": [
    {"type": "LAND", "length": 10},
    {"type": "LAVA",
     "length": [1, 2]},
    {"length": 3}
  ],
  "a/b~c": {"x\"y": true},
  "color": [1, 2]
})";
    Write("Prefabs/Levels/Level05", text);
    // The optional is a temporary that is gone after this statement, so the node taken from it
    // must stay usable for the reads below.
    const ContentNode root = *Resources::ReadContent("Prefabs/Levels/Level05");
    // A faulty value is reported at the value itself. Where there is none, the container is named:
    // the missing "type" at the brace of element 2, the index 3 at the bracket of the array.
    struct Case {
        const char* label;
        std::function<void()> read;
        int line, column;
        std::string reason;
    } cases[] = {
        {"wrong type", [&] { root.Get<float>("speed"); }, 3, 12,
         "/speed: expected number, found string \"fast\""},
        {"fraction for an integer", [&] { root.Get<int32_t>("laps"); }, 4, 11,
         "/laps: expected integer, found number 2.5"},
        {"out of range", [&] { root.Get<int32_t>("big"); }, 5, 10,
         "/big: expected integer from -2147483648 to 2147483647, found integer 5000000000"},
        {"missing field", [&] { root["segments"][2].Get<std::string>("type"); }, 10, 5,
         "/segments/2: missing field \"type\""},
        {"unknown name", [&] { root["segments"][1].GetEnum<Kind>("type", ParseKind); }, 8, 14,
         "/segments/1/type: unknown name \"LAVA\""},
        {"nested wrong type", [&] { root["segments"][1].Get<float>("length"); }, 9, 16,
         "/segments/1/length: expected number, found array of 2 elements"},
        {"index past the end", [&] { root["segments"][3]; }, 6, 15,
         "/segments: no element 3 in an array of 3"},
        {"escaped keys", [&] { root["a/b~c"].Get<int32_t>("x\"y"); }, 12, 21,
         "/a~1b~0c/x\"y: expected integer, found boolean true"},
        {"vector size", [&] { root.Get<glm::vec3>("color"); }, 13, 12,
         "/color: expected array of 3 elements, found array of 2 elements"},
        {"object expected", [&] { root["name"]["x"]; }, 2, 11,
         "/name: expected object, found string \"Level05\""},
        {"loader's own check", [&] { root["segments"][0]["length"].Fail("must be below 5"); }, 7, 32,
         "/segments/0/length: must be below 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.read();
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
    // Whole numbers written with a point are integers as the author meant.
    EXPECT_EQ(ContentDocument::Parse("{\"n\": 3.0}", "inline")->Root().Get<int32_t>("n"), 3);
}

TEST_F(ResourcesTest, BrokenContentIsOneErrorAndNoAsset) {
    Resources::RegisterLoader<BotData>(ReadBotData);
    const auto file = Write("BotData/ESP", "{\"names\": [\"Ana\"], \"kind\": \"HORSE\"}");
    Log::Capture log;
    EXPECT_EQ(Resources::Load<BotData>("BotData/ESP"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.lines()[0].text, file.string() + ":1:1: missing field \"speed\"");
    // The failed load left no asset in the cache: LoadChecked meets the same fault again, and
    // throws it where Load logs it.
    EXPECT_THROW(Resources::LoadChecked<BotData>("BotData/ESP"), ContentError);

    // A loader's own exception still names the file it was reading.
    struct Picky {};
    // Loaders are chosen by asset type, so the same file can be read as Picky. A plain standard
    // exception carries no position, so the message has just the file in front.
    Resources::RegisterLoader<Picky>([](const ContentNode&) -> std::shared_ptr<Picky> {
        throw std::invalid_argument("no bots from Spain today");
    });
    log.Clear();
    EXPECT_EQ(Resources::Load<Picky>("BotData/ESP"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.lines()[0].text, file.string() + ": no bots from Spain today");
}

TEST_F(ResourcesTest, MissingOrInvalidPathsGiveNullAndOneWarning) {
    Resources::RegisterLoader<BotData>(ReadBotData);
    Write("Outside", "{}");
    // An absent file, a path that climbs out of the root, an absolute one and an empty one are
    // treated alike: as a miss with a warning, not as broken content with an error.
    for (const std::string path : {"BotData/XXX", "../Outside", "BotData/../../Outside", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        Log::Capture log;
        EXPECT_EQ(Resources::Load<BotData>(path), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("\"" + path + "\""));
    }
    Log::Capture log;
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Popups/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Popups/Nothing"));
    EXPECT_FALSE(Resources::ReadContent("BotData/XXX").has_value());
}

TEST_F(ResourcesTest, RegisteredBuildersWinOverFiles) {
    Resources::RegisterLoader<BotData>(ReadBotData);
    Write("BotData/FRA", R"({"names": ["file"], "speed": 1, "kind": "HORSE"})");
    int builds = 0;
    // The name tells which source was used, "file" or "code". The builder runs at the first load
    // and its result is cached, so builds stays at 1.
    Resources::Register<BotData>("BotData/FRA", [&] {
        ++builds;
        auto bot = std::make_shared<BotData>();
        bot->names = {"code"};
        return bot;
    });
    auto bot = Resources::Load<BotData>("BotData/FRA");
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->names, std::vector<std::string>{"code"});
    EXPECT_EQ(Resources::Load<BotData>("BotData/FRA"), bot);
    EXPECT_EQ(builds, 1);

    Resources::RegisterPrefab("Prefabs/Popups/SettingView", Prefab{"SettingView", [](GameObject&) {}});
    const Prefab* prefab = Resources::LoadPrefab("Prefabs/Popups/SettingView");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->name, "SettingView");
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Popups/SettingView"), prefab);
}

TEST_F(ResourcesTest, PrefabsLoadFromFilesThroughTheirLoader) {
    Resources::RegisterLoader<Prefab>([](const ContentNode& node) {
        return std::make_shared<Prefab>(Prefab{node.Get<std::string>("name"), [](GameObject&) {}});
    });
    Write("Prefabs/Pets/Pet_1", R"({"name": "Pet_1"})");
    // The loader made a shared_ptr, but callers get a plain pointer: Resources keeps the prefab
    // alive, and they must not delete it.
    const Prefab* pet = Resources::LoadPrefab("Prefabs/Pets/Pet_1");
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->name, "Pet_1");
}

TEST_F(ResourcesTest, LoadersByFolderLongestPrefixWins) {
    auto named = [](std::string tag) {
        return [tag](const ContentNode&) { return std::make_shared<Prefab>(Prefab{tag, nullptr}); };
    };
    // Registered in the order longest, none, middle, so neither the first nor the last
    // registration explains the results. Level01 matches "Prefabs/Levels/" with 15 characters and
    // "Prefabs/" with 8, and the 15 win.
    Resources::RegisterLoader<Prefab>("Prefabs/Levels/", named("level"));
    Resources::RegisterLoader<Prefab>(named("any"));
    Resources::RegisterLoader<Prefab>("Prefabs/", named("prefab"));
    for (const char* path : {"Prefabs/Levels/Level01", "Prefabs/Popups/SettingView", "Other/Thing"})
        Write(path, "{}");
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Levels/Level01")->name, "level");
    EXPECT_EQ(Resources::LoadPrefab("Prefabs/Popups/SettingView")->name, "prefab");
    EXPECT_EQ(Resources::LoadPrefab("Other/Thing")->name, "any");
}

TEST_F(ResourcesTest, AFileWithoutALoaderIsAnError) {
    // The file exists, so this is an error and not the warning of a missing path. The test needs
    // to start without a BotData loader.
    Write("SkinData/Skins01", "{}");
    Log::Capture log;
    EXPECT_EQ(Resources::Load<BotData>("SkinData/Skins01"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("no loader registered"));
}

TEST_F(ResourcesTest, ContentRootComesFromOverrideThenEnvironment) {
    EXPECT_EQ(Resources::ContentRoot(), content.path);
    // An empty path takes the override away, which lets the environment variable show through.
    Resources::SetContentRoot({});
    const char* old = std::getenv("FORMDASH_CONTENT_DIR");
    // Copied at once, because setenv and unsetenv may invalidate the string getenv returned.
    const std::string saved = old ? old : "";
    setenv("FORMDASH_CONTENT_DIR", "/from/env", 1);
    EXPECT_EQ(Resources::ContentRoot(), "/from/env");
    EXPECT_EQ(Resources::FileFor("BotData/FRA"), "/from/env/BotData/FRA.json");
    unsetenv("FORMDASH_CONTENT_DIR");
    EXPECT_EQ(Resources::ContentRoot(), FORMDASH_CONTENT_DIR);
    // The checks above are EXPECT, not ASSERT, so a failed one doesn't skip putting the variable
    // back.
    if (old) setenv("FORMDASH_CONTENT_DIR", saved.c_str(), 1);
}
