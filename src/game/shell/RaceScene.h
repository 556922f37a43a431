#pragma once

namespace Engine {
class World;
class Scene;
}  // namespace Engine

// The race scene (build index 1): the three racers, the camera rig, the sound
// manager, the race director, the controls and the screen host, laid out for
// a portrait 1080x1920 reference canvas.
void BuildRaceScene(Engine::Scene& scene);
void RegisterRaceScene(Engine::World& world);
