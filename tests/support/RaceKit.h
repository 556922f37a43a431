#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "TestWorld.h"
#include "game/foundation/Configs.h"
#include "game/race/LevelTemplate.h"
#include "game/race/ModelDataSO.h"

class PlayerController;
class RaceManager;
class ModelBase;
namespace Engine {
class GameObject;
}

// Statistics for the test forms, close to the game's content but fixed here
// so the scenarios do not move when the content is tuned.
ModelDataPtr TestStats(Configs::ANIMAL_TYPE type);

// A form model as the content builds one: the animal's variant component
// (fish, eagle, squirrel, human, ...; the base runner otherwise) with its
// statistics, a sensor point for the eagle and gliders, and a mesh for the
// squirrel's shape blend. `stats` overrides the test statistics.
Engine::GameObject* MakeTestForm(Configs::ANIMAL_TYPE type, ModelDataPtr stats = nullptr);

// The game's own model of a form, as the race director builds it: the model
// that the content's skin group 1 names for the animal, with the content's
// statistics. Needs RaceContent::Register() first.
Engine::GameObject* MakeContentForm(Configs::ANIMAL_TYPE type);

// A headless race on the stepped clock: the director, a level built from a
// template by the level builder, and the racers of the participant template.
class RaceKit {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    explicit RaceKit(const LevelTemplate& level, int racerCount = 3);

    // Gives every racer its own models of these forms, in slot order.
    void SetForms(const std::vector<Configs::ANIMAL_TYPE>& forms);
    // Lets the racers settle on the start pad, then starts them.
    void Start();
    // A fresh copy of the level and of the forms, the racers back at the
    // start, the finishers forgotten: ready for Start() again.
    void Reload(const std::vector<Configs::ANIMAL_TYPE>& forms);
    void Run(double seconds) { tw.Run(seconds, FRAME); }
    // Runs frames until `done` holds; false when `maxSeconds` ran out first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    // Seconds of game time since the start.
    double Elapsed() const;

    // Makes the form models SetForms and Reload hand out: the test forms
    // unless replaced (MakeContentForm for the game's content).
    std::function<Engine::GameObject*(Configs::ANIMAL_TYPE)> makeForm = [](Configs::ANIMAL_TYPE type) {
        return MakeTestForm(type);
    };

    PlayerController& Racer(int index) const { return *racers.at(static_cast<size_t>(index)); }
    PlayerController& Player() const { return Racer(0); }
    ModelBase* Form(int racer, int slot) const;

    TestWorld tw;
    LevelTemplate level;
    RaceManager* race = nullptr;
    Engine::GameObject* levelRoot = nullptr;
    std::vector<PlayerController*> racers;

private:
    double _startTime = 0.0;
};

// Template helpers for small tracks.
SegmentTemplate Segment(Configs::SPEED_TYPE surface, float length, float height = 0.0f);
LevelTemplate Track(std::vector<Configs::ANIMAL_TYPE> forms, std::vector<SegmentTemplate> segments);
