#pragma once

namespace Engine {
class World;
class Scene;
}  // namespace Engine

// The zoo scene (build index 2): the keeper and the enclosures laid out from
// "Zoo/Zoo", its own camera rig, sound manager and screen host, the zoo's
// buttons, panels and joystick on a portrait 1080x1920 reference canvas.
void BuildZooScene(Engine::Scene& scene);
void RegisterZooScene(Engine::World& world);
