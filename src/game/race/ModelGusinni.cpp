/*
 * Flies while the racer's speed type is NONE and runs on any other, choosing again at each check
 * until the racer finishes.
 */
#include "game/race/ModelGusinni.h"

#include "game/race/PlayerController.h"

using Configs::ANIM_STATE;

void ModelGusinni::CheckCustomAnimation() {
    if (!IsRacingAndUnfinished()) return;
    SetAnimState(_controller->CurrentSpeedModify() == Configs::SPEED_TYPE::NONE ? ANIM_STATE::FLY
                                                                                : ANIM_STATE::RUN);
}

void ModelGusinni::SetAnimState(ANIM_STATE state) {
    SetAnimStateClearing(state, {ANIM_STATE::RUN, ANIM_STATE::FLY});
}
