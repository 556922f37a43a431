/*
 * Checks the race's content files and the code that reads them: levels, form statistics, skins,
 * models, surface sounds and country flags. One kind of test loads the shipped files and holds
 * them to the rules of play, so a change of balance in the data can fail here without any change
 * of code. The other kind feeds short texts to the readers and compares the result, or the
 * position and wording of the ContentError. The tests that load shipped content share a fixture
 * that registers the content types before each test, which has to happen before the first load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/render/MeshRenderer.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "game/control/PlayerInfoManager.h"
#include "game/race/FormModelBuilder.h"
#include "game/race/LevelTemplate.h"
#include "game/race/ModelBallerina.h"
#include "game/race/ModelEagle.h"
#include "game/race/ModelFish.h"
#include "game/race/ModelGusinni.h"
#include "game/race/ModelHuman.h"
#include "game/race/ModelSquirrel.h"
#include "game/race/ModelTralalelo.h"
#include "game/race/RaceContent.h"
#include "game/race/SkinGroupSO.h"
#include "support/TestWorld.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;
using Engine::Resources;

namespace {

class RaceContentTest : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so Register runs many times in one process
    // and has to bear being repeated.
    void SetUp() override { RaceContent::Register(); }

    TestWorld tw;
};

// Gives the content paths of the .json files directly in a folder, without the extension, which is
// the form the Resources calls here take: x.json in Prefabs/Levels becomes "Prefabs/Levels/x".
// Subfolders are not searched, and a folder that does not exist throws.
std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::ContentRoot() / folder))
        if (entry.path().extension() == ".json") paths.push_back(folder + "/" + entry.path().stem().string());
    // A directory is listed in no fixed order; sorting makes the files come up in the same order
    // on each run and machine.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

TEST_F(RaceContentTest, EveryLevelFileReadsAndKeepsTheTrackRules) {
    const auto levels = Files("Prefabs/Levels");
    // Without a lower bound, an empty folder would let the loop below pass without checking
    // anything.
    ASSERT_GE(levels.size(), 3u);
    for (const std::string& path : levels) {
        SCOPED_TRACE(path);
        auto root = Resources::ReadContent(path);
        ASSERT_TRUE(root);
        // Declared outside the macro because a variable made inside ASSERT_NO_THROW would be gone
        // before the checks that follow.
        LevelTemplate level;
        ASSERT_NO_THROW(level = LevelTemplate::Read(*root, path));
        EXPECT_GT(level.FinishZ(), 50.0f);
        // A level may offer only forms that have statistics to load, so a new form needs its
        // ModelData file first.
        for (ANIMAL_TYPE form : level.forms)
            EXPECT_TRUE(Resources::LoadChecked<ModelDataSO>("ModelData/" + Configs::ToString(form)));
    }
}

// Choosing the form is the game: each surface has one clear specialist, at
// least twice as fast there as the all-round horse, and the flier, which
// every bot compares at its forward air speed, is slower than each of them.
TEST_F(RaceContentTest, EachSurfaceHasItsSpecialist) {
    // Filled for each animal before any comparison. The checks below index the map with [], which
    // would quietly insert a null pointer for a missing animal, so the ASSERT in the loop has to
    // stop the test first.
    std::map<ANIMAL_TYPE, ModelDataPtr> stats;
    for (int i = 0; i < Configs::ANIMAL_TYPE_COUNT; ++i) {
        const auto type = static_cast<ANIMAL_TYPE>(i);
        auto data = Resources::LoadChecked<ModelDataSO>("ModelData/" + Configs::ToString(type));
        ASSERT_TRUE(data) << Configs::ToString(type);
        // The file is found by the animal's name but states its type itself; the two have to
        // agree, or a copied file would give one animal another's statistics.
        EXPECT_EQ(data->Type(), type);
        // A capsule's height includes its two round ends, so it cannot be less than two radii: a
        // radius of 0.3 needs a height of at least 0.6.
        EXPECT_GE(data->ColliderHeight(), 2 * data->ColliderRadius());
        EXPECT_GE(data->Mass(), 0.7f);
        EXPECT_LE(data->Mass(), 1.6f);
        stats[type] = data;
    }
    const std::pair<SPEED_TYPE, ANIMAL_TYPE> specialists[] = {
        {SPEED_TYPE::LAND, ANIMAL_TYPE::CHEETAH}, {SPEED_TYPE::WATER, ANIMAL_TYPE::FISH},
        {SPEED_TYPE::SNOW, ANIMAL_TYPE::WOLF},    {SPEED_TYPE::SAND, ANIMAL_TYPE::CAMEL},
        {SPEED_TYPE::WOOD, ANIMAL_TYPE::RABBIT},  {SPEED_TYPE::CLIMB, ANIMAL_TYPE::MONKEY},
    };
    const float eagle = stats[ANIMAL_TYPE::EAGLE]->GetAirSpeed(Configs::AIR_SPEED::FORWARD);
    for (auto [surface, best] : specialists) {
        SCOPED_TRACE(Configs::ToString(surface));
        const float top = stats[best]->GetGroundSpeed(surface);
        for (auto& [type, data] : stats) {
            // The best form cannot be slower than itself, and the eagle is judged by its air speed
            // after this loop, whatever its ground speed says.
            if (type != best && type != ANIMAL_TYPE::EAGLE) {
                EXPECT_LT(data->GetGroundSpeed(surface), top) << Configs::ToString(type);
            }
        }
        EXPECT_LT(eagle, top);
        // Land is exempt from the factor of two: there the horse only has to be slower than the
        // cheetah. Elsewhere a horse speed of 2 would ask for at least 4 from the specialist.
        if (surface != SPEED_TYPE::LAND) {
            EXPECT_GE(top, 2 * stats[ANIMAL_TYPE::HORSE]->GetGroundSpeed(surface));
        }
    }
    // Only the monkey climbs, only the elephant breaks, only the flier ignores
    // cliffs, and the glider's forward air speed beats every runner's.
    for (auto& [type, data] : stats) {
        // Comparing two truth values checks both directions: the named forms must have the ability
        // and the others must not. The eagle counts as a climber here too, since it needs a speed
        // above 0 on that surface.
        EXPECT_EQ(data->GetGroundSpeed(SPEED_TYPE::CLIMB) > 0,
                  type == ANIMAL_TYPE::MONKEY || type == ANIMAL_TYPE::EAGLE);
        EXPECT_EQ(data->TriggerObstacle(), type == ANIMAL_TYPE::ELEPHANT);
        EXPECT_EQ(data->GetGroundSpeed(SPEED_TYPE::CLIFF) > 0, type == ANIMAL_TYPE::EAGLE);
        // The squirrel is skipped because the comparison is strict. The eagle is not, so its
        // forward air speed must stay below the glider's as well.
        if (type != ANIMAL_TYPE::SQUIRREL) {
            EXPECT_LT(data->GetAirSpeed(Configs::AIR_SPEED::FORWARD),
                      stats[ANIMAL_TYPE::SQUIRREL]->GetAirSpeed(Configs::AIR_SPEED::FORWARD));
        }
    }
}

TEST_F(RaceContentTest, SkinGroupsCoverEveryAnimalAndClampTheirTables) {
    auto classic = Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(1));
    auto party = Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(2));
    ASSERT_TRUE(classic && party);
    for (int i = 0; i < Configs::ANIMAL_TYPE_COUNT; ++i) {
        const auto type = static_cast<ANIMAL_TYPE>(i);
        ASSERT_TRUE(classic->GetSkins(type));
        EXPECT_EQ(classic->GetSkins(type)->AnimalType(), type);
        // This shows only that the model's file is there; whether it can be built is tested
        // further down.
        EXPECT_TRUE(std::filesystem::exists(Resources::FileFor(party->GetSkins(type)->ModelPath())));
    }
    EXPECT_EQ(party->GetSkins(ANIMAL_TYPE::FISH)->ModelPath(), "Models/FISH_TRALALELO");
    EXPECT_EQ(party->GetSkins(ANIMAL_TYPE::SQUIRREL)->ModelPath(), "Models/SQUIRREL_GUSINNI");
    EXPECT_EQ(party->GetSkins(ANIMAL_TYPE::RABBIT)->ModelPath(), "Models/RABBIT_BALLERINA");
    // Past the end of a table: its last entry; past the animals: the first skin.
    const SkinDataPtr horse = classic->GetSkins(ANIMAL_TYPE::HORSE);
    // Index 7 has to be clamped to the last entry, the one index 2 gives. The next check, that
    // entries 0 and 1 differ, keeps a table of equal materials from passing for a clamped one.
    EXPECT_EQ(horse->GetMaterial(7), horse->GetMaterial(2));
    EXPECT_NE(horse->GetMaterial(0), horse->GetMaterial(1));
    // This relies on 10 lying past the last animal. If ANIMAL_TYPE_COUNT grows beyond 10, the
    // value becomes a real animal and the check needs a higher number.
    EXPECT_EQ(classic->GetSkins(static_cast<ANIMAL_TYPE>(10)), classic->GetSkins(ANIMAL_TYPE::MONKEY));
    EXPECT_EQ(SkinGroupSO::PathFor(1), "SkinData/Skins01");
}

// A broken level names the file, line and column of what is wrong.
TEST(LevelTemplateParse, ErrorsNameTheirPosition) {
    // The message is a fragment looked for anywhere in the error text, so a case can pin the full
    // position or just the wording.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"forms": ["HORSE"], "track": [)", "lvl.json:1:"},
        {"{\"forms\": [\"HORSE\"],\n \"track\": [{\"surface\": \"LAVA\", \"length\": 5}]}",
         "lvl.json:2:24: /track/0/surface: unknown name \"LAVA\""},
        {"{\"forms\": [\"HORSE\"],\n \"track\": [{\"surface\": \"LAND\", \"lenght\": 5}]}", "lvl.json:2:"},
        {"{\"forms\": [\"HORSE\"],\n \"track\": [{\"surface\": \"LAND\", \"length\": \"5\"}]}", "expected"},
        {"{\"forms\": [\"HORSE\"], \"track\": [\n {\"surface\": \"SLOPE\", \"length\": 5, \"height\": -1},\n"
         " {\"surface\": \"WATER\", \"length\": 5}]}",
         "lvl.json:3:2: WATER right after a SLOPE"},
        {"{\"forms\": [\"HORSE\"], \"track\": [{\"surface\": \"LAND\", \"length\": 5,\n"
         " \"obstacles\": [{\"at\": 2}]}]}",
         "lvl.json:2:16: /track/0/obstacles/0: missing field \"pass\""},
    };
    for (const Case& c : cases) {
        try {
            LevelTemplate::Parse(c.text, "lvl.json");
            // Reached only when Parse accepts the broken text. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LevelTemplateParse, FlatGroundKeepsTheHeightBeforeIt) {
    const LevelTemplate level = LevelTemplate::Parse(
        R"({"forms": ["MONKEY"], "track": [{"surface": "LAND", "length": 5}, {"surface": "CLIMB", "height": 3},
            {"surface": "LAND", "length": 4}, {"surface": "SNOW", "length": 4, "height": 1}]})",
        "lvl.json");
    ASSERT_EQ(level.segments.size(), 4u);
    // The third segment gives no height and takes the 3 that the climb reached; the fourth states
    // its own height, and that wins over the inherited one.
    EXPECT_FLOAT_EQ(level.segments[2].height, 3.0f);
    EXPECT_FLOAT_EQ(level.segments[3].height, 1.0f);
    // The climb has no length and adds nothing to the distance: 5 + 0 + 4 + 4 = 13 beyond the
    // start.
    EXPECT_FLOAT_EQ(level.FinishZ(), level.start + 13.0f);
}

// Every form of both skin groups builds from its description into a model the
// participant can take: the right variant with its statistics, the flier
// marked as steering itself, sensors where the variant casts from, a mesh for
// the skin, and the squirrel's blend-shape mesh.
TEST_F(RaceContentTest, EveryFormModelBuildsItsVariant) {
    TestWorld tw;
    auto party = Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(2));
    auto classic = Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(1));
    for (const auto& group : {classic, party}) {
        for (int i = 0; i < Configs::ANIMAL_TYPE_COUNT; ++i) {
            const auto type = static_cast<ANIMAL_TYPE>(i);
            const std::string path = group->GetSkins(type)->ModelPath();
            SCOPED_TRACE(path);
            const Engine::Prefab* prefab = Resources::LoadPrefab(path);
            ASSERT_TRUE(prefab);
            Engine::GameObject* go = Engine::Instantiate(*prefab);
            auto* model = go->GetComponent<ModelBase>();
            ASSERT_TRUE(model);
            // The path comes from the skin group and the statistics from the model's own file, so
            // this catches a skin entry that leads to another animal's model.
            EXPECT_EQ(model->ModelStats()->Type(), type);
            EXPECT_TRUE(model->_mesh);
            EXPECT_TRUE(model->_animator);
            EXPECT_EQ(model->IsIgnoreCollisionBehavior(), type == ANIMAL_TYPE::EAGLE);
            // A cast that fails just skips its check, so these three blocks say nothing about
            // which variant a path must give; the table below does that.
            if (auto* eagle = dynamic_cast<ModelEagle*>(model)) {
                EXPECT_TRUE(eagle->_sensorPos);
            }
            if (auto* glider = dynamic_cast<ModelGlider*>(model)) {
                EXPECT_TRUE(glider->_sensorPos);
            }
            if (auto* squirrel = dynamic_cast<ModelSquirrel*>(model)) {
                EXPECT_TRUE(squirrel->_skinMesh);
            }
            Engine::Destroy(go);
        }
    }
    tw.Frame();
    // A type cannot be stored in a table, so each row holds a function that does the cast. The
    // lambdas capture nothing, which is what lets them convert to a plain function pointer.
    struct Expect {
        const char* path;
        bool (*is)(ModelBase*);
    };
    // The cast also accepts a class derived from the one named. For a null model it gives null, so
    // a prefab without a ModelBase fails the check instead of crashing it.
    const Expect variants[] = {
        {"Models/FISH", [](ModelBase* m) { return dynamic_cast<ModelFish*>(m) != nullptr; }},
        {"Models/FISH_TRALALELO", [](ModelBase* m) { return dynamic_cast<ModelTralalelo*>(m) != nullptr; }},
        {"Models/SQUIRREL", [](ModelBase* m) { return dynamic_cast<ModelSquirrel*>(m) != nullptr; }},
        {"Models/SQUIRREL_GUSINNI", [](ModelBase* m) { return dynamic_cast<ModelGusinni*>(m) != nullptr; }},
        {"Models/RABBIT_BALLERINA", [](ModelBase* m) { return dynamic_cast<ModelBallerina*>(m) != nullptr; }},
        {"Models/MONKEY", [](ModelBase* m) { return dynamic_cast<ModelHuman*>(m) != nullptr; }},
        {"Models/EAGLE", [](ModelBase* m) { return dynamic_cast<ModelEagle*>(m) != nullptr; }},
    };
    for (const Expect& e : variants) {
        Engine::GameObject* go = Engine::Instantiate(*Resources::LoadPrefab(e.path));
        EXPECT_TRUE(e.is(go->GetComponent<ModelBase>())) << e.path;
    }
}

TEST_F(RaceContentTest, BodyPartsFollowTheSkinMaterial) {
    TestWorld tw;
    Engine::GameObject* go = Engine::Instantiate(*Resources::LoadPrefab("Models/HORSE"));
    auto* model = go->GetComponent<ModelBase>();
    auto skin = Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(2))->GetSkins(ANIMAL_TYPE::HORSE);
    model->_mesh->sharedMaterial = skin->GetMaterial(1);
    // The parts are counted after a frame has run, so they have to follow by then and not at the
    // moment of the assignment.
    tw.Frame();
    int bodyParts = 0;
    for (Engine::MeshRenderer* r : go->GetComponentsInChildren<Engine::MeshRenderer>())
        if (r->sharedMaterial == skin->GetMaterial(1)) ++bodyParts;
    // At most one of these renderers is the one set by hand above, so at least four others must
    // hold the material without having been given it here.
    EXPECT_GT(bodyParts, 4);  // body, legs, head follow; eyes and tail keep their colours
    EXPECT_LT(bodyParts, static_cast<int>(go->GetComponentsInChildren<Engine::MeshRenderer>().size()));
}

TEST_F(RaceContentTest, BrokenModelFilesNameTheirPosition) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text aims at one rule. "#12345" is a digit short, while "#123456" is well formed and
    // fails only because no part uses "body". A loft with one point is below the minimum of 2, and
    // the fourth number of a point is its radius, so [0, 1, 0, 0] has a radius of 0. The sphere
    // has points, which only a loft may have, and the squirrel gives motion "shape" to a loft.
    const Case cases[] = {
        {R"({"variant": "dragon", "stats": "ModelData/HORSE", "animation": "run", "bodyColor": "#ffffff", "parts": []})",
         "unknown variant \"dragon\""},
        {R"({"variant": "eagle", "stats": "ModelData/EAGLE", "animation": "fly", "sensor": [0, 0, 0],
             "bodyColor": "#ffffff", "parts": [{"name": "B", "shape": "cube", "position": [0, 0, 0],
             "scale": [1, 1, 1], "color": "body"}]})",
         "\"ignoreCollision\" must be true"},
        {R"({"variant": "base", "stats": "ModelData/HORSE", "animation": "run", "bodyColor": "#ffffff",
             "parts": [{"name": "B", "shape": "blob", "position": [0, 0, 0], "scale": [1, 1, 1], "color": "body"}]})",
         "unknown shape \"blob\""},
        {R"({"variant": "base", "stats": "ModelData/HORSE", "animation": "run", "bodyColor": "#ffffff",
             "parts": [{"name": "B", "shape": "cube", "position": [0, 0, 0], "scale": [1, 1, 1], "color": "#12345"}]})",
         "not #RRGGBB"},
        {R"({"variant": "base", "stats": "ModelData/HORSE", "animation": "run", "bodyColor": "#ffffff",
             "parts": [{"name": "B", "shape": "cube", "position": [0, 0, 0], "scale": [1, 1, 1], "color": "#123456"}]})",
         "at least one part coloured \"body\""},
        {R"({"variant": "base", "stats": "ModelData/HORSE", "animation": "run", "bodyColor": "#ffffff",
             "parts": [{"name": "B", "shape": "loft", "position": [0, 0, 0], "points": [[0, 0, 0, 0.1]], "color": "body"}]})",
         "a loft runs through 2 to 32 points"},
        {R"({"variant": "base", "stats": "ModelData/HORSE", "animation": "run", "bodyColor": "#ffffff",
             "parts": [{"name": "B", "shape": "loft", "position": [0, 0, 0], "points": [[0, 0, 0, 0.1], [0, 1, 0, 0]],
             "color": "body"}]})",
         "a radius above 0"},
        {R"({"variant": "base", "stats": "ModelData/HORSE", "animation": "run", "bodyColor": "#ffffff",
             "parts": [{"name": "B", "shape": "sphere", "position": [0, 0, 0], "points": [[0, 0, 0, 0.1], [0, 1, 0, 0.1]],
             "color": "body"}]})",
         "only a loft has points"},
        {R"({"variant": "squirrel", "stats": "ModelData/SQUIRREL", "animation": "run", "sensor": [0, 0, 0], "bodyColor": "#ffffff",
             "parts": [{"name": "B", "shape": "loft", "position": [0, 0, 0], "points": [[0, 0, 0, 0.1], [0, 1, 0, 0.1]],
             "color": "body", "motion": "shape"}]})",
         "needs a primitive, not a loft"},
    };
    for (const Case& c : cases) {
        try {
            // The parsed document is a temporary that lives until the end of this statement, so
            // its root stays valid while Read runs. The result is dropped; only the exception
            // matters.
            ModelDescription::Read(Engine::ContentDocument::Parse(c.text, "model.json")->Root());
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with a start of 0 can match only at the very beginning, so this is a prefix
            // test: the file name has to open the message.
            EXPECT_EQ(std::string(e.what()).rfind("model.json:", 0), 0u) << e.what();
        }
    }
    // Statistics: a capsule shorter than twice its radius, and values no race can play.
    const Case stats[] = {
        {R"({"type": "HORSE", "mass": 1, "colliderRadius": 0.4, "colliderHeight": 0.5, "air": [1, 0, -1]})",
         "twice its radius"},
        {R"({"type": "HORSE", "mass": 1, "colliderRadius": 0.3, "colliderHeight": 0.8, "air": [1, 0, -1],
             "speed": {"land": 1e30}})",
         "number from 0 to 30"},
        {R"({"type": "HORSE", "mass": 1e30, "colliderRadius": 0.3, "colliderHeight": 0.8, "air": [1, 0, -1]})",
         "number from 0 to 20"},
        {R"({"type": "HORSE", "mass": 1, "colliderRadius": 0.3, "colliderHeight": 1e30, "air": [1, 0, -1]})",
         "number from 0 to 4"},
        {R"({"type": "HORSE", "mass": 1, "colliderRadius": 0.3, "colliderHeight": 0.8, "air": [1, -1e30, -1]})",
         "number from -30 to 30"},
        {R"({"type": "HORSE", "mass": 1, "colliderRadius": 0.3, "colliderHeight": 0.8, "air": [1, 0, -1],
             "modelSize": [1, 1e9, 1]})",
         "number from 0 to 5"},
    };
    // In the first case the height 0.5 is below 2 * 0.4 = 0.8. The huge values are valid finite
    // numbers, so parsing lets them through and the range check has to reject them. These ranges
    // are wider than the balance rules for shipped files: mass may go up to 20 here, but only from
    // 0.7 to 1.6 there.
    for (const Case& c : stats) {
        try {
            RaceContent::ReadModelData(Engine::ContentDocument::Parse(c.text, "stats.json")->Root());
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("stats.json:", 0), 0u) << e.what();
        }
    }
}

// A mirrored part gives the other side: the other leg at -x, turned the
// other way, stepping in the other phase, its tube still facing outwards;
// a part riding on another follows it (the eye as the head nods, each hoof
// with its own leg), and may only ride on a part before it.
TEST(ModelParts, MirroredPartsAreTheOtherSideAndRidingPartsFollow) {
    auto doc = Engine::ContentDocument::Parse(R"([
        {"name": "Leg", "shape": "loft", "position": [-0.1, 0.5, 0.2], "points": [[0, 0, 0, 0.05], [-0.02, -0.4, 0.03, 0.03]],
         "color": "body", "motion": "legA", "rotation": [0, 10, 5], "mirror": true},
        {"name": "Hoof", "shape": "sphere", "position": [-0.1, 0.1, 0.2], "scale": [0.06, 0.03, 0.06], "color": "#202020",
         "on": "Leg", "mirror": true},
        {"name": "Head", "shape": "sphere", "position": [0, 0.6, 0.4], "scale": [0.2, 0.2, 0.2], "color": "body", "motion": "head"},
        {"name": "Eye", "shape": "sphere", "position": [0.05, 0.65, 0.48], "scale": [0.03, 0.03, 0.03], "color": "#1E1A1A", "on": "Head"}])",
                                              "parts.json");
    const std::vector<ModelPart> parts = ReadModelParts(doc->Root());
    // Four entries give six parts, because a mirrored part is placed right after its original: 0
    // Leg, 1 its mirror, 2 Hoof, 3 its mirror, 4 Head, 5 Eye. The indices used below depend on
    // this order.
    ASSERT_EQ(parts.size(), 6u);
    const ModelPart& left = parts[0];
    const ModelPart& right = parts[1];
    EXPECT_EQ(right.name, "LegMirror");
    EXPECT_EQ(right.position, glm::vec3(0.1f, 0.5f, 0.2f));
    // A reflection that flips x keeps a turn about x and reverses turns about y and z, so (0, 10,
    // 5) becomes (0, -10, -5).
    EXPECT_EQ(right.rotation, glm::vec3(0, -10, -5));
    EXPECT_EQ(left.motion, "legA");
    EXPECT_EQ(right.motion, "legB");
    ASSERT_TRUE(left.loft && right.loft);
    // The tube bends to -0.02 in x, so its bounds are not symmetric and a mesh copied without
    // mirroring would show up here.
    EXPECT_NEAR(right.loft->boundsMax().x, -left.loft->boundsMin().x, 1e-5f);
    const Engine::Mesh& mesh = *right.loft;
    // Negating x alone turns the corner order of a triangle round, and its face would then point
    // inwards. The cross product gives the direction from the corner order, and it has to agree
    // with the stored normal.
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                        c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle with almost no area has no usable direction; the length of the cross product
        // is twice the area.
        if (glm::length(face) < 1e-7f) continue;
        ASSERT_GT(glm::dot(face, mesh.normals[mesh.indices[i]]), 0.0f) << "triangle " << i / 3;
    }
    // The index refers to the expanded list of six, not to the entries in the text, so the eye
    // rides on 4 although the head is the third entry.
    EXPECT_EQ(parts[2].on, 0) << "the hoof on its leg";
    EXPECT_EQ(parts[3].on, 1) << "the other hoof on the other leg";
    EXPECT_EQ(parts[5].on, 4) << "the eye on the head";

    // Built, every part stands where the content puts it; a nod of the head
    // carries the eye around the head's centre.
    TestWorld tw;
    Engine::GameObject* root = Engine::GameObject::Create("Model");
    const auto built = FormModelBuilder::BuildParts(*root, parts, std::make_shared<Engine::Material>("Body"));
    ASSERT_EQ(built.size(), parts.size());
    // Content gives each position in the model's space, even for a riding part: the eye's (0.05,
    // 0.65, 0.48) is not an offset from the head. The builder has to work out the offset itself.
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_LT(glm::distance(built[i].renderer->transform()->position(), parts[i].position), 1e-5f)
            << parts[i].name;
    // The head's scale of 0.2 must stay off the joint, or the eye would inherit it and shrink from
    // 0.03 to 0.006.
    EXPECT_EQ(built[4].joint->localScale(), glm::vec3(1.0f)) << "a joint carries no scale";
    // A quarter turn about x takes (x, y, z) to (x, -z, y). The eye starts at (0.05, 0.05, 0.08)
    // from the head's centre and so ends at (0.05, -0.08, 0.05).
    built[4].joint->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    const glm::vec3 eye = built[5].renderer->transform()->position() - parts[4].position;
    EXPECT_LT(glm::distance(eye, glm::vec3(0.05f, -0.08f, 0.05f)), 1e-4f);
    EXPECT_LT(glm::distance(built[5].renderer->transform()->lossyScale(), glm::vec3(0.03f)), 1e-5f)
        << "the eye keeps its own shape";

    // Every copy draws a fixed colour with the same material; a copy that
    // changes its own gets a material of its own, and the others keep theirs.
    const auto copy = FormModelBuilder::BuildParts(*Engine::GameObject::Create("Copy"), parts,
                                                   std::make_shared<Engine::Material>("Body"));
    // This compares the pointers, not the colours, and has to come before the call to material()
    // below, which ends the sharing for this copy.
    EXPECT_EQ(copy[5].renderer->sharedMaterial, built[5].renderer->sharedMaterial);
    EXPECT_EQ(copy[5].renderer->sharedMaterial->color, parts[5].color);
    // Writing through sharedMaterial instead would repaint each model that uses the same material.
    copy[5].renderer->material()->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NE(copy[5].renderer->sharedMaterial, built[5].renderer->sharedMaterial);
    EXPECT_EQ(built[5].renderer->sharedMaterial->color, parts[5].color);

    auto broken = Engine::ContentDocument::Parse(R"([
        {"name": "Eye", "shape": "sphere", "position": [0, 0, 0], "color": "#1E1A1A", "on": "Head"}])",
                                                 "parts.json");
    try {
        ReadModelParts(broken->Root());
        ADD_FAILURE() << "a part rode on a part that is not there";
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("parts.json:2:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no \"Head\" before"), std::string::npos) << e.what();
    }
}

TEST_F(RaceContentTest, DefaultSurfaceLoopsCoverEverySurfaceWithASound) {
    std::optional<AudioData> loops = RaceContent::DefaultAudio();
    ASSERT_TRUE(loops);
    // The surfaces are written out one by one, so a new one has to be added by hand. NONE needs a
    // sound too, while CLIFF is not asked for.
    for (SPEED_TYPE s : {SPEED_TYPE::NONE, SPEED_TYPE::LAND, SPEED_TYPE::WATER, SPEED_TYPE::SNOW,
                         SPEED_TYPE::SAND, SPEED_TYPE::WOOD, SPEED_TYPE::CLIMB})
        EXPECT_TRUE(loops->GetAudio(s)) << Configs::ToString(s);
    // A check that each sound exists would miss a table with its entries swapped; the clip's name
    // ties water to its own sound.
    EXPECT_EQ(loops->GetAudio(SPEED_TYPE::WATER)->name(), "surface_water");
}

TEST_F(RaceContentTest, EveryCountryHasItsFlagAndABrokenFlagNamesItsLine) {
    // Registered here, ahead of the first load of a BotDataSO in the loop.
    BotDataSO::Register();
    for (const char* code : PlayerInfoManager::COUNTRIES) {
        auto data = Resources::LoadChecked<BotDataSO>(std::string("BotData/") + code);
        ASSERT_TRUE(data) << code;
        EXPECT_EQ(data->Flag()->recipe.rfind("shapes:", 0), 0u) << code << " is drawn from shapes";
        EXPECT_FALSE(data->GetBotInfo().Name.empty()) << code;
    }
    try {
        BotDataSO::Read(Engine::ContentDocument::Parse(R"json({
  "flag": ["rect(0, 0, 1, 1, #ffffff)",
           "circle(0.5, 0.5, #bc002d)"],
  "bots": [{"name": "Yui"}]
})json",
                                                       "JPN.json")
                            ->Root());
        ADD_FAILURE() << "a broken flag was accepted";
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("JPN.json:2:"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("circle takes cx, cy, r and a colour"), std::string::npos)
            << e.what();
    }
}
