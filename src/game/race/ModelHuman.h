#pragma once

#include "game/race/ModelBase.h"

// A runner that swims on water and climbs walls in its own animations.
class ModelHuman : public ModelBase {
public:
    void CheckCustomAnimation() override;
    void SetAnimState(Configs::ANIM_STATE state) override;
};
