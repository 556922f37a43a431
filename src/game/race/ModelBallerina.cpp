/*
 * Chooses sliding on snow and running on every other surface while the race is unfinished,
 * clearing both animation parameters before the chosen one is set.
 */
#include "game/race/ModelBallerina.h"

#include "game/race/PlayerController.h"

using Configs::ANIM_STATE;

void ModelBallerina::CheckCustomAnimation() {
    if (!IsRacingAndUnfinished()) return;
    SetAnimState(_controller->CurrentSpeedModify() == Configs::SPEED_TYPE::SNOW ? ANIM_STATE::SLIDE
                                                                                : ANIM_STATE::RUN);
}

void ModelBallerina::SetAnimState(ANIM_STATE state) {
    SetAnimStateClearing(state, {ANIM_STATE::RUN, ANIM_STATE::SLIDE});
}
