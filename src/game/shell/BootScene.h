#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/World.h"

// Leaves the boot scene for the race once the loading display has been up
// for a moment. It acts once per run.
class BootLoader : public Engine::Component {
public:
    float loadingSeconds = 0.5f;  // real time the loading display stays up

    void Start() override;

private:
    Engine::Routine EnterGame();
};

// Builds the boot scene: the persistent shell with its splash, the service
// managers, and the loader that enters the race.
void BuildBootScene(Engine::Scene& scene);

// Registers every scene of the game with the world by build index.
void RegisterGameScenes(Engine::World& world);
