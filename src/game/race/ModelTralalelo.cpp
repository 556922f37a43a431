/*
 * Swims while the racer's surface is water and runs otherwise, until the finish; the look-ahead
 * for water is inherited from the fish form.
 */
#include "game/race/ModelTralalelo.h"

#include "game/race/PlayerController.h"

using Configs::ANIM_STATE;

void ModelTralalelo::CheckCustomAnimation() {
    if (!IsRacingAndUnfinished()) return;
    SetAnimState(_controller->CurrentSpeedModify() == Configs::SPEED_TYPE::WATER ? ANIM_STATE::SWIM
                                                                                 : ANIM_STATE::RUN);
}

void ModelTralalelo::SetAnimState(ANIM_STATE state) {
    SetAnimStateClearing(state, {ANIM_STATE::RUN, ANIM_STATE::SWIM});
}
