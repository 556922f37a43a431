#pragma once

#include "game/race/ModelGlider.h"

// A glider that shows its flying animation in the air and runs on the ground.
class ModelGusinni : public ModelGlider {
public:
    void CheckCustomAnimation() override;
    void SetAnimState(Configs::ANIM_STATE state) override;
};
