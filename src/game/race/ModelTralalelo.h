#pragma once

#include "game/race/ModelFish.h"

// A swimmer with its own swimming animation on water.
class ModelTralalelo : public ModelFish {
public:
    void CheckCustomAnimation() override;
    void SetAnimState(Configs::ANIM_STATE state) override;
};
