/*
 * Starts the game in a world by registering its scenes before loading scene 0, and ends it by
 * taking the focus away.
 */
#include "app/Boot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/shell/Autopilot.h"
#include "game/shell/BootScene.h"

namespace App {

void BootGame(Engine::World& world, const AppOptions& options) {
    RegisterGameScenes(world);
    world.LoadScene(0);
    if (options.autoplay) {
        Engine::GameObject* pilot = Engine::GameObject::Create("Autopilot");
        // Loading another scene would otherwise destroy the pilot along with the boot scene.
        Engine::DontDestroyOnLoad(pilot);
        pilot->AddComponent<Autopilot>()->skill =
            options.autopilot == "novice" ? Autopilot::Skill::Novice : Autopilot::Skill::Skilled;
    }
}

void QuitGame(Engine::World& world) { world.SendApplicationFocus(false); }

}  // namespace App
