#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/foundation/Singleton.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class RectTransform;
struct Prefab;
}  // namespace Engine
class Banana;
class SkinGroupSO;
class ZooInfoPanel;
class ZooItemInfo;
class ZooPlayer;

// The zoo's director: the enclosure the keeper stands in and its panel, the
// feed, close-up and back buttons, feeding (100 coins a time) and its
// effects, the first-visit hint, the gift box and the way back to the race.
class ZooManager : public Singleton<ZooManager> {
public:
    static constexpr int COST = 100;                  // coins per feed
    static constexpr float BACK_BUTTON_DELAY = 3.0f;  // seconds before the back button slides in
    static constexpr float GIFT_BOX_DELAY = 2.0f;     // seconds of game time

    // ---- Set in the scene
    Engine::Ref<ZooInfoPanel> _infoPanel;
    Engine::Ref<ZooInfoPanel> _infoPanelMrec;  // used while "show_mrec" is true
    Engine::Ref<Engine::GameObject> _btnFeed;
    Engine::Ref<Engine::GameObject> _btnDetail;
    Engine::Ref<Engine::GameObject> _btnBackDetail;
    Engine::MaterialPtr _btnMaterial;  // the feed button's; "_IsEnable" 1 while feeding is impossible
    const Engine::Prefab* _banana = nullptr;
    const Engine::Prefab* _toast = nullptr;
    const Engine::Prefab* _effectUpgrade = nullptr;
    Engine::Ref<ZooPlayer> _player;
    Engine::Ref<Engine::ParticleSystem> _spark;
    Engine::AudioClipPtr _bgMusic;
    Engine::Ref<Engine::RectTransform> _btnBack;
    Engine::Ref<Engine::GameObject> _tutorial;
    Engine::Ref<Engine::GameObject> _giftBox;
    Engine::Ref<Engine::GameObject> _joyStick;
    Engine::Ref<Engine::GameObject> _settingBtn;
    std::shared_ptr<SkinGroupSO> _skinGroup;

    const std::shared_ptr<SkinGroupSO>& SkinGroup() const { return _skinGroup; }
    ZooItemInfo* CurrentItem() const { return _currentItem.Get(); }
    bool IsCloseUp() const { return _isCloseUp; }
    // The panel in use: the MREC variant while "show_mrec" is true.
    ZooInfoPanel* InfoPanel() const;

    void OnOpenItemInfo(ZooItemInfo* item);
    void OnHideItemInfo(ZooItemInfo* item);
    void ShowEffectUpgrade();
    void ShowBananaToast();

    void OnClickFeed();
    void OnClickBack();
    void OnClickSetting();
    void OnClickDetail();
    void OnClickBackDetail();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Feed();
    void RefreshFeedButton();
    void ThrowBanana();
    void PressFeedback();
    Engine::Routine ShowGiftBox();

    Engine::Ref<ZooItemInfo> _currentItem;
    bool _isCloseUp = false;
    bool _isLeaving = false;
};
