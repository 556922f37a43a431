#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
class Sprite;
}  // namespace Engine

// One reel of the pre-race roll: its items scroll down through the window
// showing the decoy picture, and the one whose pass ends the count comes to
// rest in the window showing the offered animal.
class RandomRoller : public Engine::Component {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;

    // ---- Set by the template
    std::vector<Engine::Ref<Engine::RectTransform>> _listDefaultItem;
    // Vertical item positions: 0 the resting slot, 1 the entry, 2 the exit;
    // item i starts each roll at position i.
    std::vector<float> _listDefaultPos;
    int _index = 0;          // the reel's place, 0 first
    float _speed = 2000.0f;  // canvas units per second

    void InitRoller(SpritePtr targetImg, SpritePtr randomImg);
    void StartRoller(int numbOfRoll, float delay);
    void ResetRoller();
    void ForceFinishRoll();

    int NumbOfRoll() const { return _numbOfRoll; }
    const SpritePtr& TargetSprite() const { return _targetSprite; }
    const SpritePtr& RandomSprite() const { return _randomSprite; }

private:
    void RollItem(Engine::RectTransform* item, bool isFirst, float delay);
    void FinishRoll(Engine::RectTransform* item);
    static void SetImage(Engine::RectTransform* item, const SpritePtr& sprite);

    int _numbOfRoll = 0;
    SpritePtr _targetSprite;
    SpritePtr _randomSprite;
};
