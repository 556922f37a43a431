#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/control/PetData.h"
#include "game/foundation/Configs.h"

namespace Engine {
class Sprite;
}

// The screens the race director and the race controls open: the pre-race
// roll, the results and their ranking rows, the pet prompts, the rating, the
// mode choice, the settings and floating messages. The screen host
// (screens' UIManager) implements it; the race scene wires it in.
class IRaceScreens {
public:
    virtual ~IRaceScreens() = default;

    virtual void ShowStartView(const std::vector<Configs::ANIMAL_TYPE>& listAnimal) = 0;
    virtual void ShowEndView(int rank) = 0;
    // Fills a ranking row of the results; nothing before the results exist.
    virtual void SetupPlayerMedal(int index, const std::string& name,
                                  std::shared_ptr<Engine::Sprite> flag) = 0;
    virtual void ShowNewPetView(const PetData& data, bool isEnableInter) = 0;
    virtual void ShowPetView() = 0;
    virtual void ShowRateView() = 0;
    virtual void ShowChooseMode() = 0;
    virtual void ShowSettingView() = 0;
    virtual void ShowToast(const std::string& message) = 0;
};
