/*
 * Builds small headless races for tests and steps them frame by frame. The constructor makes the
 * director, the level and the racers; SetForms then gives the racers their models, and Start lets
 * them settle and starts the clock. Reload puts a used kit back to the state before Start. Models
 * come from makeForm, so a test can swap the fixed test forms for the game's content.
 */
#include "RaceKit.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/control/ParticipantTemplate.h"
#include "game/control/RaceManager.h"
#include "game/race/LevelBuilder.h"
#include "game/race/ModelBase.h"
#include "game/race/ModelEagle.h"
#include "game/race/ModelFish.h"
#include "game/race/ModelGusinni.h"
#include "game/race/ModelHuman.h"
#include "game/race/ModelSquirrel.h"
#include "game/race/PlayerController.h"
#include "game/race/SkinDataSO.h"
#include "game/race/SkinGroupSO.h"

using Configs::ANIMAL_TYPE;
using Configs::SPEED_TYPE;
using Engine::GameObject;

namespace {

// One animal's statistics. The rows below fill it by position and eleven neighbours are plain
// floats, so a field moved or inserted here shifts the values without a compile error.
struct Row {
    ANIMAL_TYPE type;
    float land, water, snow, sand, wood, climb, airX, airZ, mass, radius, height;
    bool breaks;
};

// land water snow sand wood climb | air x, air z | mass radius height | breaks
const Row ROWS[] = {
    {ANIMAL_TYPE::MONKEY, 4.5f, 1.5f, 2.5f, 3.0f, 5.0f, 6.5f, 3.0f, -4.0f, 1.0f, 0.22f, 0.6f, false},
    {ANIMAL_TYPE::HORSE, 7.5f, 1.0f, 4.0f, 4.0f, 0.0f, 0.0f, 4.0f, -6.0f, 1.2f, 0.25f, 0.7f, false},
    {ANIMAL_TYPE::FISH, 0.8f, 9.0f, 0.5f, 0.5f, 0.0f, 0.0f, 2.0f, -5.0f, 0.8f, 0.2f, 0.5f, false},
    {ANIMAL_TYPE::ELEPHANT, 4.5f, 2.5f, 2.0f, 3.0f, 0.0f, 0.0f, 2.0f, -8.0f, 1.5f, 0.35f, 0.9f, true},
    {ANIMAL_TYPE::CHEETAH, 9.0f, 0.8f, 1.5f, 2.0f, 3.0f, 0.0f, 4.0f, -6.0f, 1.0f, 0.22f, 0.6f, false},
    {ANIMAL_TYPE::EAGLE, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.0f, -3.0f, 0.8f, 0.2f, 0.5f, false},
    {ANIMAL_TYPE::RABBIT, 6.0f, 0.5f, 5.0f, 3.0f, 7.5f, 0.0f, 3.0f, -5.0f, 0.8f, 0.2f, 0.5f, false},
    {ANIMAL_TYPE::SQUIRREL, 5.0f, 0.5f, 2.0f, 2.0f, 6.0f, 0.0f, 6.0f, -1.5f, 0.7f, 0.2f, 0.45f, false},
    {ANIMAL_TYPE::WOLF, 6.5f, 1.0f, 9.0f, 2.5f, 2.0f, 0.0f, 4.0f, -6.0f, 1.1f, 0.22f, 0.6f, false},
    {ANIMAL_TYPE::CAMEL, 5.0f, 1.5f, 1.5f, 8.5f, 0.0f, 0.0f, 3.0f, -6.0f, 1.3f, 0.28f, 0.8f, false},
};

// Where the eagle and the gliders cast their rays from, under the model.
constexpr glm::vec3 SENSOR_POINT{0.0f, 0.25f, 0.15f};

}  // namespace

// Looks the animal up in the table and returns a new object on each call, so a test can change one
// form's numbers without touching another's.
ModelDataPtr TestStats(ANIMAL_TYPE type) {
    for (const Row& r : ROWS) {
        if (r.type != type) continue;
        auto stats = std::make_shared<ModelDataSO>();
        stats->_type = type;
        stats->_speedLand = r.land;
        stats->_speedWater = r.water;
        stats->_speedSnow = r.snow;
        stats->_speedSand = r.sand;
        stats->_speedWood = r.wood;
        stats->_speedClimb = r.climb;
        // The table has no vertical air speed, so y stays 0: the squirrel gets {6, 0, -1.5}.
        stats->_speedAir = {r.airX, 0.0f, r.airZ};
        stats->_mass = r.mass;
        stats->_colliderRadius = r.radius;
        stats->_colliderHeight = r.height;
        stats->_triggerObstacle = r.breaks;
        return stats;
    }
    // An animal without a row gets default statistics rather than null, so a test form is never
    // left without any.
    return std::make_shared<ModelDataSO>();
}

// Picks the component by animal, then wires what that variant needs; an animal without a case of
// its own, such as the horse or the wolf, runs on ModelBase.
GameObject* MakeTestForm(ANIMAL_TYPE type, ModelDataPtr stats) {
    GameObject* go = GameObject::Create("Model_" + Configs::ToString(type));
    ModelBase* model = nullptr;
    switch (type) {
        case ANIMAL_TYPE::FISH:
            model = go->AddComponent<ModelFish>();
            break;
        case ANIMAL_TYPE::MONKEY:
            model = go->AddComponent<ModelHuman>();
            break;
        case ANIMAL_TYPE::EAGLE: {
            auto* eagle = go->AddComponent<ModelEagle>();
            // The sensor is a child of the model, so it moves and turns with it.
            GameObject* sensor = GameObject::Create("Sensor", go->transform());
            sensor->transform()->SetLocalPosition(SENSOR_POINT);
            eagle->_sensorPos = sensor->transform();
            eagle->_isIgnoreCollisionBehavior = true;
            model = eagle;
            break;
        }
        case ANIMAL_TYPE::SQUIRREL: {
            auto* squirrel = go->AddComponent<ModelSquirrel>();
            GameObject* sensor = GameObject::Create("Sensor", go->transform());
            sensor->transform()->SetLocalPosition(SENSOR_POINT);
            squirrel->_sensorPos = sensor->transform();
            auto* mesh = go->AddComponent<Engine::MeshRenderer>();
            mesh->Setup(Engine::PrimitiveType::Capsule, glm::vec4(0.6f, 0.4f, 0.2f, 1.0f),
                        Engine::MorphTarget::Flatten);
            squirrel->_skinMesh = mesh;
            model = squirrel;
            break;
        }
        default:
            model = go->AddComponent<ModelBase>();
            break;
    }
    // Statistics passed in are shared, not copied: one pointer given to several forms gives them
    // all the same object.
    model->_modelStats = stats ? std::move(stats) : TestStats(type);
    return go;
}

GameObject* MakeContentForm(ANIMAL_TYPE type) {
    using Engine::Resources;
    // A missing group also leaves skin null, so both failures end in the first throw, with the
    // animal's name in the message.
    const auto group = Resources::LoadChecked<SkinGroupSO>("SkinData/Skins01");
    const auto skin = group ? group->GetSkins(type) : nullptr;
    if (!skin) throw std::runtime_error("SkinData/Skins01 has no skin for " + Configs::ToString(type));
    const Engine::Prefab* prefab = Resources::LoadPrefab(skin->ModelPath());
    if (!prefab) throw std::runtime_error("no form model at \"" + skin->ModelPath() + "\"");
    return Engine::Instantiate(*prefab);
}

// Keeps its own copy of the template, from which Reload builds the level again. Racers enter the
// director's list and the kit's list in the same order, so an index means the same racer in both.
RaceKit::RaceKit(const LevelTemplate& levelTemplate, int racerCount) : level(levelTemplate) {
    // The scene's builder is empty because the constructor creates the objects itself after the
    // load.
    tw.world.RegisterScene(1, "Race", [](Engine::Scene&) {});
    tw.world.LoadScene(1);
    GameObject* director = GameObject::Create("RaceManager");
    race = director->AddComponent<RaceManager>();
    levelRoot = LevelBuilder::Build(level, director->transform());
    for (int i = 0; i < racerCount; ++i) {
        racers.push_back(ParticipantTemplate::Create(i));
        race->_playerController.emplace_back(racers.back());
    }
}

// Makes separate models for each racer. The order of the forms gives the slots: {FISH, EAGLE} puts
// the fish in slot 0 and the eagle in slot 1 of every racer.
void RaceKit::SetForms(const std::vector<ANIMAL_TYPE>& forms) {
    for (PlayerController* racer : racers) {
        std::vector<GameObject*> models;
        for (ANIMAL_TYPE type : forms) models.push_back(makeForm(type));
        racer->SetUpModelData(models);
    }
}

void RaceKit::Start() {
    // Contacts with the start pad arrive once the capsules are enabled.
    Run(0.25);
    // No frame runs between the clock's start and the last racer's, so they all set off at the
    // same game time, and Elapsed counts from it.
    race->BeginRaceClock();
    for (PlayerController* racer : racers) racer->StartRace();
    _startTime = Engine::Time::time();
}

// Keeps the director and the racers and replaces the level and the models. Elapsed goes on
// counting from the earlier start until Start is called again.
void RaceKit::Reload(const std::vector<ANIMAL_TYPE>& forms) {
    Engine::Destroy(levelRoot);
    levelRoot = LevelBuilder::Build(level, race->transform());
    race->ResetRace();
    for (PlayerController* racer : racers) racer->ResetControl();
    // The old level goes at the end of this frame, before any racer collides.
    tw.Frame(FRAME);
    SetForms(forms);
}

// Asks before each frame and once more after the last, so a condition that already holds costs no
// frame and one met on the last frame still counts. The limit is rounded to whole frames: 0.02 s
// is 1.2 frames and runs one.
bool RaceKit::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / FRAME + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        tw.Frame(FRAME);
    }
    return done();
}

double RaceKit::Elapsed() const { return Engine::Time::time() - _startTime; }

// A racer index out of range throws, through at() in Racer; a slot without a model object gives
// null.
ModelBase* RaceKit::Form(int racer, int slot) const {
    GameObject* go = Racer(racer).ModelObject(slot);
    return go ? go->GetComponent<ModelBase>() : nullptr;
}

// Sets these three fields only; the rest keep the template's defaults.
SegmentTemplate Segment(SPEED_TYPE surface, float length, float height) {
    SegmentTemplate s;
    s.surface = surface;
    s.length = length;
    s.height = height;
    return s;
}

LevelTemplate Track(std::vector<ANIMAL_TYPE> forms, std::vector<SegmentTemplate> segments) {
    LevelTemplate level;
    level.name = "test";
    level.forms = std::move(forms);
    level.segments = std::move(segments);
    return level;
}
