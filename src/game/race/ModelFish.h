#pragma once

#include "game/race/ModelBase.h"

// A swimmer. When shown it looks for water ahead, without the runner's
// distance limit and without the forward check, so switching just before
// water gives water speed at once. Only water counts.
class ModelFish : public ModelBase {
public:
    void ScanEnviroment() override;
};
