#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Engine {
class CanvasGroup;
class ParticleSystem;
class RectTransform;
}  // namespace Engine

// A pre-race boost of one form slot: 200 coins, or a rewarded ad for a
// player with fewer, for 10 % more speed in the coming race. The buttons
// rise into place one after another and follow the coin balance live.
class BtnBoost : public Engine::Component {
public:
    static constexpr int COST = 200;

    // ---- Set in the scene
    Engine::Ref<Engine::Image> _previewImg;
    Engine::Ref<Engine::GameObject> _aquiredGroup;
    Engine::Ref<Engine::GameObject> _btnCoin;
    Engine::Ref<Engine::GameObject> _btnAds;
    Engine::Ref<Engine::ParticleSystem> _effect;
    int _index = 0;

    void SetInfo(Engine::SpritePtr preview);
    void OnClickBoost();
    bool IsPurchased() const { return _isPurchased; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CheckState();
    void Purchase();

    Engine::Ref<Engine::CanvasGroup> _cv;
    Engine::Ref<Engine::RectTransform> _rect;
    bool _isInit = false;
    bool _isPurchased = false;
    glm::vec3 _pos{0.0f};
};
