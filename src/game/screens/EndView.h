#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/screens/Popup.h"
#include "game/screens/UnlockInfo.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Transform;
class Sprite;
class Text;
class Button;
}  // namespace Engine
class BonusRotator;
class PlayerRankInfo;
class SkinDataSO;

// The results of a race: the reward for the rank, the finishing order, the
// progress towards the next animal, and the bonus wheel that multiplies the
// reward after a rewarded ad. The no-thanks button takes the plain reward.
// Its steps run on game time.
class EndView : public Popup {
public:
    static constexpr const char* FILL_AMOUNT = "_FillAmount";
    // With an MREC up, the results make room for it: it sits in the middle
    // of the screen (900x750 canvas units), the panel grows upwards into the
    // space of the hidden coin panel, the reward takes the title's place, the
    // finishing order shrinks into the space above the MREC, and the bonus
    // button and "no thanks" share the space below it, above the banner; the
    // wheel, which does not fit there, hides (the button still shows the
    // multiplier as it turns).
    struct MrecMove {
        Engine::Ref<Engine::RectTransform> rect;
        glm::vec2 offset{0.0f};  // canvas units added to its anchored position
        float scale = 1.0f;
        glm::vec2 grow{0.0f};  // canvas units added to its size
    };

    // ---- Set by the template
    std::array<Engine::Ref<Engine::Image>, 2> _unlockImg;
    std::vector<UnlockInfo> _unlockInfo;  // searched in order
    Engine::MaterialPtr _fillMaterial;
    // The filled picture that shows the unlock progress; it follows
    // "_FillAmount", so the fill shows with any UI shader.
    Engine::Ref<Engine::Image> _fillImage;
    Engine::Ref<BonusRotator> _bonusRotator;
    Engine::Ref<Engine::CanvasGroup> _btnNoThanks;
    Engine::Ref<Engine::Text> _unlockText;
    Engine::Ref<Engine::Text> _percentText;
    Engine::Ref<Engine::CanvasGroup> _bonusGroup;
    Engine::Ref<Engine::CanvasGroup> _unlockGroup;
    Engine::Ref<Engine::CanvasGroup> _contentMask;
    Engine::Ref<Engine::Text> _textReward;
    Engine::Ref<Engine::GameObject> _effect;
    Engine::Ref<Engine::GameObject> _rankGroup;
    std::vector<Engine::Ref<PlayerRankInfo>> _playerRankInfo;  // first place first
    std::vector<MrecMove> _listMoveY;
    Engine::Ref<Engine::GameObject> _title;
    Engine::Ref<Engine::GameObject> _wheel;        // hidden with an MREC, as the title
    std::vector<int> _rewardTiers{500, 400, 300};  // coins for ranks 1, 2, 3

    // The named buttons, for whoever answers the popup in code.
    Engine::Ref<Engine::Button> _bonusButton;     // "BtnBonus"
    Engine::Ref<Engine::Button> _noThanksButton;  // "BtnNoThanks"

    void SetupEndview(int rank);
    void SetupPlayerMedal(int index, const std::string& name, std::shared_ptr<Engine::Sprite> flag);
    void OnClickBonus();
    void OnClickContinue();

    bool IsDisplayed() const { return _isDisplayed; }
    int Reward() const { return _reward; }
    bool IsEnableClick() const { return _isEnableClick; }
    // The unlock range the current result shows, or null.
    const UnlockInfo* CurrentUnlock() const { return _unlock; }

    void OnApplicationFocus(bool hasFocus) override;

private:
    const UnlockInfo* FindUnlock(int finishedLevel) const;
    // The scale a moved rectangle rests at once the MREC arrangement is in force.
    float RestScale(const Engine::Transform* t) const;
    Engine::Routine UnlockRoutine(UnlockInfo info);
    Engine::Routine Progression(float start, float end, std::shared_ptr<SkinDataSO> skin);
    Engine::Routine NoThanksTimer();
    Engine::Routine DelayedClose();
    void BonusStep();
    void ShowProgress(float value);
    void AfterClose();

    int _reward = 0;
    bool _isEnableClick = false;
    bool _isMoveY = false;
    bool _isDisplayed = false;
    const UnlockInfo* _unlock = nullptr;
    Engine::Coroutine _noThanksTimer;
};
