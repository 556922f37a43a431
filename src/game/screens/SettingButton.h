#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/Configs.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

// One toggle of the settings popup, bound to the music, sound or vibration
// switch. It shows the icon of the stored switch each time it appears and
// flips the switch when pressed.
class SettingButton : public Engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    void CheckState();
    void UpdateState(bool isOn);
    void OnClickBtn();

    // Authored values.
    Configs::SETTING_BUTTON state = Configs::SETTING_BUTTON::MUSIC;
    std::array<Engine::Ref<Engine::GameObject>, 2> _listIcon;  // shown while off, while on

private:
    Engine::Ref<Engine::Image> _myBg;
};
