#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/screens/Popup.h"

namespace Engine {
class ScrollRect;
}
class PetDataSO;

// The pet list: one row per pet in a scroll view, built when the popup is
// created; the rows refresh themselves whenever the popup opens.
class PetView : public Popup {
public:
    // ---- Set by the template
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    Engine::Prefab _tempItemPetView;  // row template
    std::shared_ptr<PetDataSO> _data;

    void Awake() override;
};
