/*
 * Maps the racer's surface to an animation: water swims, a climbable wall climbs, and everything
 * else, including the air, runs. The choice stops changing once the racer finishes or the form is
 * inactive.
 */
#include "game/race/ModelHuman.h"

#include "game/race/PlayerController.h"

using Configs::ANIM_STATE;
using Configs::SPEED_TYPE;

void ModelHuman::CheckCustomAnimation() {
    if (!IsRacingAndUnfinished()) return;
    switch (_controller->CurrentSpeedModify()) {
        case SPEED_TYPE::WATER:
            SetAnimState(ANIM_STATE::SWIM);
            break;
        case SPEED_TYPE::CLIMB:
            SetAnimState(ANIM_STATE::CLIMB);
            break;
        default:
            SetAnimState(ANIM_STATE::RUN);
            break;
    }
}

void ModelHuman::SetAnimState(ANIM_STATE state) {
    SetAnimStateClearing(state, {ANIM_STATE::RUN, ANIM_STATE::SWIM, ANIM_STATE::CLIMB});
}
