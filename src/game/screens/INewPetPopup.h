#pragma once

#include "game/control/PetData.h"

// The new-pet popup as the screen host opens it: the popup itself lives with
// the pets, above the screens.
class INewPetPopup {
public:
    virtual ~INewPetPopup() = default;
    virtual void SetInfo(const PetData& data, bool isEnableInter) = 0;
};
