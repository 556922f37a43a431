#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/control/PetData.h"
#include "game/screens/INewPetPopup.h"
#include "game/screens/Popup.h"

namespace Engine {
class Text;
}

// Announces the pet that has just become available, spinning its model, and
// offers to use it at once. Opened after the results, closing it loads the
// next level.
class NewPetView : public Popup, public INewPetPopup {
public:
    // ---- Set by the template
    Engine::Ref<Engine::Transform> _modelParent;
    std::vector<Engine::Prefab> _model;  // per pet; Index n uses entry n - 1
    Engine::Ref<Engine::GameObject> _confeti;
    Engine::Ref<Engine::Text> _textName;  // the pet's name under its model

    void SetInfo(const PetData& data, bool isEnableInter) override;
    void OnClickUseNow();
    void OnClose();

    const PetData& Data() const { return _data; }
    bool IsEnableInter() const { return _isEnableInter; }
    Engine::GameObject* CurrentModel() const { return _currentModel.Get(); }

    void OnDisable() override;

private:
    Engine::Ref<Engine::GameObject> _currentModel;
    PetData _data;
    bool _isEnableInter = false;
};
