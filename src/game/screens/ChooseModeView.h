#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/screens/Popup.h"

namespace Engine {
class GameObject;
}

// The mode choice: the player picks the skin group every form wears. The
// choice is stored at the press; closing reloads the level when it changed.
class ChooseModeView : public Popup {
public:
    static constexpr const char* PATH = "Prefabs/Popups/ChooseModeView";
    static constexpr int MODE_COUNT = 2;  // skin groups 1 and 2

    // ---- Set in the template: the selection marker of each mode, by index.
    std::vector<Engine::Ref<Engine::GameObject>> _chooseMode;

    void InitChooseMode();
    void OnClickSkin(int indexMode);
    void ChooseMode(int mode);
    void OnClickClose();
    int SkinDefault() const { return _skinDefault; }

    // Registers the popup's template with the resources.
    static void Register();

private:
    void RefreshMarkers();

    int _skinDefault = 1;
};
