/*
 * Spins one reel by tweening its items down past the window and counting the passes that end.
 * InitRoller stores the two sprites and calls StartRoller, which resets the reel and sends the
 * items off through RollItem. The tween's completion callback then either sends the item round
 * again, brings it to rest through FinishRoll, or leaves it out. _numbOfRoll is shared by all
 * items of the reel, so the item that happens to bring it to zero is the one that stops.
 */
#include "game/screens/RandomRoller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/SFXManager.h"

using Engine::Ease;
using Engine::RectTransform;
using Engine::Tween;

namespace {

// Seconds a move of the item from where it stands to `y` takes at `speed`.
float TravelTime(const RectTransform* item, float y, float speed) {
    // Divides by `speed`, which must be above zero. From 280 to -280 at 2000 the pass takes 0.28
    // s; from 0 to -280 it takes 0.14 s.
    return std::fabs(item->anchoredPosition().y - y) / speed;
}

}  // namespace

void RandomRoller::InitRoller(SpritePtr targetImg, SpritePtr randomImg) {
    _targetSprite = std::move(targetImg);
    _randomSprite = std::move(randomImg);
    // Later reels run longer and start later: reel 0 gets 8 passes at once, reel 2 gets 12 after
    // 0.2 s.
    StartRoller(_index * 2 + 8, static_cast<float>(_index) * 0.1f);
}

// `numbOfRoll` must exceed the number of items, because first passes use up the count but cannot
// end the roll. With three items and 4, the first passes leave 1 and the next one reaches 0 and
// rests.
void RandomRoller::StartRoller(int numbOfRoll, float delay) {
    ResetRoller();
    _numbOfRoll = numbOfRoll;
    for (auto& item : _listDefaultItem)
        if (RectTransform* rect = item.Get()) RollItem(rect, true, delay);
}

void RandomRoller::ResetRoller() {
    for (size_t i = 0; i < _listDefaultItem.size(); ++i) {
        RectTransform* item = _listDefaultItem[i].Get();
        if (!item) continue;
        // Killed before the item is placed, or a running tween would go on moving it away from its
        // slot.
        Tween::Kill(item);
        const float y = i < _listDefaultPos.size() ? _listDefaultPos[i] : 0.0f;
        item->SetAnchoredPosition({0.0f, y});
    }
    _numbOfRoll = 0;
}

void RandomRoller::RollItem(RectTransform* item, bool isFirst, float delay) {
    SetImage(item, _randomSprite);
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::SPIN, 1.0f);
    // at() throws when the template gave fewer than three positions.
    const float exit = _listDefaultPos.at(2);
    Tween::DOAnchorPosY(item, exit, TravelTime(item, exit, _speed))
        .SetEase(Ease::Linear)
        .SetDelay(delay)
        .OnComplete([this, item, isFirst] {
            // Counts passes of the whole reel, not of this item.
            --_numbOfRoll;
            const float entry = _listDefaultPos.at(1);
            if (isFirst || _numbOfRoll > 0) {
                item->SetAnchoredPosition({0.0f, entry});
                RollItem(item, false, 0.0f);
            } else if (_numbOfRoll == 0) {
                FinishRoll(item);
            }
            // Below zero another item has come to rest: this one stays out.
        });
}

void RandomRoller::FinishRoll(RectTransform* item) {
    // The item has just left below, so it is lifted back to the entry before it takes the target
    // picture.
    item->SetAnchoredPosition({0.0f, _listDefaultPos.at(1)});
    SetImage(item, _targetSprite);
    const float rest = _listDefaultPos.at(0);
    // Half speed: 280 units at 1000 take 0.28 s, and OutBack overshoots the slot slightly before
    // settling.
    Tween::DOAnchorPosY(item, rest, TravelTime(item, rest, _speed * 0.5f)).SetEase(Ease::OutBack);
}

void RandomRoller::ForceFinishRoll() {
    // The reset puts item 0 in the resting slot, so the front item is the one to show the target.
    ResetRoller();
    if (!_listDefaultItem.empty())
        if (RectTransform* first = _listDefaultItem.front().Get()) SetImage(first, _targetSprite);
}

void RandomRoller::SetImage(RectTransform* item, const SpritePtr& sprite) {
    auto* image = item->gameObject()->GetComponent<Engine::Image>();
    if (!image) return;
    image->sprite = sprite;
    // Without a sprite there is no native size to take, so the item keeps its current one.
    if (sprite) image->SetNativeSize();
}
