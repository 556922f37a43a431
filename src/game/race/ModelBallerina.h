#pragma once

#include "game/race/ModelBase.h"

// A runner that slides on snow.
class ModelBallerina : public ModelBase {
public:
    void CheckCustomAnimation() override;
    void SetAnimState(Configs::ANIM_STATE state) override;
};
