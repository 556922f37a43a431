#pragma once

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Ref.h"
#include "game/control/PetData.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
class PetTimeController;

// One row of the pet list: locked until its level, free the first time,
// behind a rewarded ad afterwards, and counting down while it is the current pet.
class ItemPetView : public Engine::Component {
public:
    // ---- Set by the template
    Engine::Ref<Engine::Image> _imgPreview;
    Engine::Ref<Engine::Text> _txtName;
    Engine::Ref<Engine::GameObject> _icLock;
    Engine::Ref<Engine::GameObject> _icSelected;
    Engine::Ref<Engine::GameObject> _btnUseFree;
    Engine::Ref<Engine::GameObject> _btnUseAd;
    Engine::Ref<Engine::Text> _textTime;
    Engine::Ref<Engine::Text> _textUnlock;

    // The row of the current pet, shared by all rows.
    static inline Engine::PerWorld<Engine::Ref<ItemPetView>, ItemPetView> CurrentItem;

    void SetData(const PetData& data);
    void CheckState();
    void OnClickItem();

    const PetData& Data() const { return _data; }
    bool IsLock() const { return _isLock; }
    bool IsListening() const { return _isListening; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SelectItem();
    void DisplayTime();
    void SubcribeEvent();
    void UnsubcribeEvent();
    PetTimeController* Timer();

    Engine::Ref<PetTimeController> _petTimeController;
    PetData _data;
    bool _isLock = false;
    bool _isInit = false;
    bool _isListening = false;
};
