#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "game/screens/Popup.h"

namespace Engine {
class GameObject;
}

// The rating request: five stars and a close button. Any star records the
// attempt; five stars send the player to the store page.
class RateView : public Popup {
public:
    // The store page of the app; the package identifier is a build setting.
    static constexpr const char* STORE_LINK = "market://details?id=";
    static std::string StorePackageId();

    std::array<Engine::Ref<Engine::GameObject>, 5> _stars;  // first star first

    void OnClickStars(int star);  // 0..4
    void OnClickClose();
    void DirectStore();
    void UpdateStars(int curStarIndex);
};
