/*
 * Casts one ray straight down from the base class's look-ahead point and passes the terrain it
 * hits to the controller if that terrain is water, however far below. Any other result leaves the
 * racer's surface unchanged.
 */
#include "game/race/ModelFish.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/race/PlayerController.h"
#include "game/race/TerrainInfo.h"

void ModelFish::ScanEnviroment() {
    PlayerController* controller = Controller();
    if (!controller) return;
    Engine::RaycastHit hit;
    const glm::vec3 origin = transform()->position() + LOOK_AHEAD_OFFSET;
    if (!Engine::Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, std::numeric_limits<float>::infinity()))
        return;
    if (!hit.transform) return;
    TerrainInfo* terrain = hit.transform->GetComponent<TerrainInfo>();
    if (terrain && terrain->SpeedModifyer() == Configs::SPEED_TYPE::WATER)
        controller->UpdateGroundSpeedModifyer(terrain, false);
}
