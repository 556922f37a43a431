/*
 * Runs the results popup from the rank to the next level. SetupEndview clears what the last result
 * left, picks the reward, and goes through UnlockRoutine and Progression, or straight to BonusStep
 * when no unlock range applies. BonusStep brings in the bonus button and starts the wait for the
 * no-thanks button. Either button pays coins, hides the popup and ends in AfterClose. Both check
 * _isEnableClick before acting, and _reward carries the amount from setup to payment.
 */
#include "game/screens/EndView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/RaceManager.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/SkinDataSO.h"
#include "game/race/SkinGroupSO.h"
#include "game/screens/BonusRotator.h"
#include "game/screens/PlayerRankInfo.h"
#include "sdk/AdMobBanner.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"
#include "sdk/mediation/MediationManager.h"

using Engine::Ease;
using Engine::Tween;
using QuillmoorSDK::MediationManager;

namespace {

// "{0}%" of a fraction, rounded to the nearest percent with ties to even.
std::string Percent(float value) {
    // In the default rounding mode 0.125 becomes 12.5 and shows 12%, while 0.375 becomes 37.5 and
    // shows 38%.
    return std::to_string(static_cast<long>(std::nearbyint(value * 100.0f))) + "%";
}

std::string RewardLabel(int reward) { return std::string("+").append(std::to_string(reward)); }

void ShowMrec(bool isEnable) {
    if (auto* mediation = MediationManager::Instance()) mediation->ShowMrec(isEnable);
}

void LeaveGameBanner() {
    if (auto* banner = QuillmoorSDK::AdMobBanner::Instance()) banner->IsInGame = false;
}

// Null when there is no race manager or it has no skin group, so callers must check the result.
std::shared_ptr<SkinDataSO> SkinOf(Configs::ANIMAL_TYPE animal) {
    RaceManager* race = RaceManager::Instance();
    if (!race || !race->SkinGroup()) return nullptr;
    return race->SkinGroup()->GetSkins(animal);
}

void SetUniformScale(Engine::Transform* t, float scale) { t->SetLocalScale(glm::vec3(scale)); }

}  // namespace

void EndView::SetupEndview(int rank) {
    // The popup is reused: whatever the last result left running ends here.
    StopAllCoroutines();
    // The coroutine is already stopped; clearing the handle keeps OnClickBonus from stopping a
    // stale one.
    _noThanksTimer = {};
    _isDisplayed = true;
    if (auto* mediation = MediationManager::Instance()) mediation->ShowInterstitials(false, nullptr);

    const bool showMrec = QuillmoorSDK::QM_Data::GetBoolData("show_mrec");
    // The offsets are added to the current values, so this must happen once per view. A second
    // pass would lift a group with an offset of 315 by 630 in total.
    if (showMrec && !_isMoveY) {
        _isMoveY = true;
        for (const MrecMove& move : _listMoveY) {
            Engine::RectTransform* rect = move.rect.Get();
            if (!rect) continue;
            rect->SetAnchoredPosition(rect->anchoredPosition() + move.offset);
            rect->SetSizeDelta(rect->sizeDelta() + move.grow);
            if (move.scale != 1.0f) rect->SetLocalScale(glm::vec3(move.scale));
        }
    }
    if (auto* title = _title.Get()) title->SetActive(!showMrec);
    if (auto* wheel = _wheel.Get()) wheel->SetActive(!showMrec);

    _isEnableClick = true;
    if (rank < 1 || rank > static_cast<int>(_rewardTiers.size())) {
        Engine::Log::Error("EndView: rank " + std::to_string(rank) + " is outside 1.." +
                           std::to_string(_rewardTiers.size()) + "; paying the last tier");
        // With three tiers, rank 5 is logged and becomes 3, so the lookup below stays inside the
        // list.
        rank = std::clamp(rank, 1, static_cast<int>(_rewardTiers.size()));
    }
    _reward = _rewardTiers.empty() ? 0 : _rewardTiers[rank - 1];
    if (auto* effect = _effect.Get()) effect->SetActive(rank == 1);
    if (auto* text = _textReward.Get()) {
        // A pulse cut short could leave the text anywhere between 1 and 1.5, so its tween is
        // killed before the scale is reset.
        Tween::Kill(text->transform());
        SetUniformScale(text->transform(), 1.0f);
        text->text = RewardLabel(_reward);
    }

    if (auto* rankGroup = _rankGroup.Get()) rankGroup->SetActive(false);
    if (auto* mask = _contentMask.Get()) {
        Tween::Kill(mask);
        mask->SetAlpha(0.0f);
        // The fade is over 2 seconds after setup: 1.5 of delay and 0.5 of fading. UnlockRoutine
        // waits the same 2 seconds before it shows its group.
        Tween::DOFade(mask, 0.75f, 0.5f).SetDelay(1.5f);
    }

    // The stored level is taken to have moved on already, so the finished one is one less. The
    // result points into _unlockInfo, so that list must not change while _unlock is in use.
    _unlock = FindUnlock(UserData::CurrentLevel() - 1);
    if (auto* noThanks = _btnNoThanks.Get()) {
        Tween::Kill(noThanks);
        noThanks->interactable = false;
        noThanks->SetAlpha(0.0f);
    }
    if (auto* bonus = _bonusGroup.Get()) {
        Tween::Kill(bonus->transform());
        bonus->gameObject()->SetActive(false);
    }
    if (auto* unlock = _unlockGroup.Get()) {
        Tween::Kill(unlock);
        Tween::Kill(unlock->transform());
        unlock->SetAlpha(0.0f);
        unlock->gameObject()->SetActive(false);  // the unlock routine shows it when there is progress to show
    }
    if (auto* wheel = _bonusRotator.Get()) wheel->EnableAnimation(true);

    if (_unlock)
        StartCoroutine(UnlockRoutine(*_unlock));
    else
        BonusStep();
}

float EndView::RestScale(const Engine::Transform* t) const {
    if (_isMoveY)
        for (const MrecMove& move : _listMoveY)
            if (move.rect.Get() == t) return move.scale;
    return 1.0f;
}

// Returns the first range that ends at or after the level, so the ranges must be sorted by
// EndLevel. StartLevel is not tested. Past the last range the result is null and the unlock part
// is skipped.
const UnlockInfo* EndView::FindUnlock(int finishedLevel) const {
    for (const UnlockInfo& info : _unlockInfo)
        if (info.EndLevel >= finishedLevel) return &info;
    return nullptr;
}

void EndView::ShowProgress(float value) {
    if (_fillMaterial) _fillMaterial->SetFloat(FILL_AMOUNT, value);
    if (auto* fill = _fillImage.Get()) fill->SetFillAmount(value);
    if (auto* text = _percentText.Get()) text->text = Percent(value);
}

// Takes the range by value, so the coroutine keeps its own copy across the waits.
Engine::Routine EndView::UnlockRoutine(UnlockInfo info) {
    const int level = UserData::CurrentLevel();
    const int span = info.EndLevel - info.StartLevel + 1;
    // Progress before and after this race. For a range of 3 to 5 with level 4 just finished, the
    // stored level is 5 and the span is 3, so the fill runs from 1/3 to 2/3.
    const float before = static_cast<float>(level - info.StartLevel - 1) / static_cast<float>(span);
    const float after = static_cast<float>(level - info.StartLevel) / static_cast<float>(span);

    Engine::CanvasGroup* group = _unlockGroup.Get();
    if (group) {
        // Starts at twice the resting scale and shrinks onto it below: a group that rests at 0.62
        // starts at 1.24.
        SetUniformScale(group->transform(), 2.0f * RestScale(group->transform()));
        group->gameObject()->SetActive(true);
    }
    std::shared_ptr<SkinDataSO> skin = SkinOf(info.AnimalType);
    for (int i = 0; i < 2; ++i) {
        Engine::Image* icon = _unlockImg[i].Get();
        if (!icon || !skin) continue;
        icon->sprite = skin->GetUnlockIcon(i);
        if (icon->sprite) icon->SetNativeSize();
    }
    ShowProgress(before);
    if (auto* text = _unlockText.Get()) {
        // The text is prepared here but hidden; Progression shows it once the fill is complete.
        text->text = (skin ? skin->ModelName() : Configs::ToString(info.AnimalType)) + "已解锁!";
        text->gameObject()->SetActive(false);
    }

    co_await Engine::WaitForSeconds(2.0f);
    // Progression is normally started by the end of the fade. Without a group there is no fade, so
    // it is started here, or the results would never reach BonusStep.
    if (!group) {
        StartCoroutine(Progression(before, after, skin));
        co_return;
    }
    Tween::DOScale(group->transform(), RestScale(group->transform()), 0.5f);
    Engine::Ref<EndView> self(this);
    Tween::DOFade(group, 1.0f, 0.5f).OnComplete([self, before, after, skin] {
        if (EndView* view = self.Get()) view->StartCoroutine(view->Progression(before, after, skin));
    });
}

// Waits a second, then fills linearly over 0.5 seconds. From 1/3 to 2/3, the picture shows 50%
// after 0.25 seconds. Clamping p gives the last step exactly p = 1, however long the frame was.
Engine::Routine EndView::Progression(float start, float end, std::shared_ptr<SkinDataSO> skin) {
    co_await Engine::WaitForSeconds(1.0f);
    float elapsed = 0.0f;
    while (true) {
        elapsed += Engine::Time::deltaTime();
        const float p = std::clamp(elapsed / 0.5f, 0.0f, 1.0f);
        ShowProgress(start + (end - start) * p);
        if (p >= 1.0f) break;
        co_await Engine::NextFrame();
    }
    // The exact comparison works because on the last level of a range the numerator equals the
    // span, and a number divided by itself is exactly 1: 3/3 for level 5 of 3 to 5.
    if (end == 1.0f) {
        if (auto* text = _unlockText.Get()) {
            text->gameObject()->SetActive(true);
            SetUniformScale(text->transform(), 1.0f);
            Tween::Sequence()
                .Append(Tween::DOScale(text->transform(), 1.2f, 0.2f))
                .Append(Tween::DOScale(text->transform(), 1.0f, 0.3f))
                .SetLink(text->gameObject());
        }
        if (skin && skin->UnlockSound())
            if (auto* sfx = SFXManager::Instance()) sfx->PlayAudioData(skin->UnlockSound(), 1.0f);
        co_await Engine::WaitForSeconds(2.0f);
    } else {
        co_await Engine::WaitForSeconds(1.0f);
    }
    BonusStep();
}

// Both ways through the results meet here: straight from SetupEndview, or from Progression after
// the unlock display.
void EndView::BonusStep() {
    if (auto* rankGroup = _rankGroup.Get()) rankGroup->SetActive(true);
    if (auto* unlock = _unlockGroup.Get(); unlock && unlock->gameObject()->activeInHierarchy()) {
        Engine::GameObject* unlockObject = unlock->gameObject();
        // The fade ends at 0.45 seconds, just before the growth ends at 0.5 and its callback turns
        // the object off, so the group is already invisible by then.
        Tween::DOFade(unlock, 0.0f, 0.45f);
        Tween::DOScale(unlock->transform(), 2.0f * RestScale(unlock->transform()), 0.5f)
            .OnComplete([unlockObject] { unlockObject->SetActive(false); });
    }
    if (auto* bonus = _bonusGroup.Get()) {
        bonus->gameObject()->SetActive(true);
        // The button stays locked while it grows from zero and is released when the growth ends.
        // OutBack overshoots the resting scale a little before settling on it.
        bonus->interactable = false;
        SetUniformScale(bonus->transform(), 0.0f);
        Tween::DOScale(bonus->transform(), RestScale(bonus->transform()), 0.5f)
            .SetEase(Ease::OutBack)
            .OnComplete([bonus] { bonus->interactable = true; });
    }
    // The handle is kept so that a paid bonus can stop the wait; otherwise no-thanks would still
    // appear after the payment.
    _noThanksTimer = StartCoroutine(NoThanksTimer());
    ShowMrec(true);
}

Engine::Routine EndView::NoThanksTimer() {
    co_await Engine::WaitForSeconds(3.0f);
    // The wait is over, so the handle is dropped and OnClickBonus will not try to stop it.
    _noThanksTimer = {};
    if (auto* noThanks = _btnNoThanks.Get()) {
        noThanks->interactable = true;
        Tween::DOFade(noThanks, 0.9f, 1.0f);
    }
}

void EndView::OnClickBonus() {
    if (!_isEnableClick) return;
    _isDisplayed = false;
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    Utils::Vibrate();
    _isEnableClick = false;
    BonusRotator* wheel = _bonusRotator.Get();
    if (wheel) wheel->EnableAnimation(false);
    // Read after the wheel has stopped and captured by value, so the payment uses the segment
    // chosen at the press. A reward of 400 on x3 pays 1200; without a wheel the factor is 1.
    const int multiplier = wheel ? wheel->Bonus() : 1;

    Engine::Ref<EndView> self(this);
    auto onResult = [self, multiplier](bool isSuccess) {
        EndView* view = self.Get();
        if (!view) return;
        // No reward was earned: the clicks are unlocked and the wheel sweeps again, so the player
        // can retry or take the plain reward.
        if (!isSuccess) {
            view->_isEnableClick = true;
            if (auto* w = view->_bonusRotator.Get()) w->EnableAnimation(true);
            return;
        }
        // The focus loss of the ad re-enabled the clicks; the reward is paid
        // now, so neither button may pay again.
        view->_isEnableClick = false;
        if (auto* bonus = view->_bonusGroup.Get()) bonus->interactable = false;
        QuillmoorSDK::SDKManager::AddTrackingEvent("Reward_endgame");
        // Multiplied in place, because DelayedClose reads _reward again for the label.
        view->_reward *= multiplier;
        UserData::AddCoin(view->_reward);
        if (view->_noThanksTimer) view->StopCoroutine(view->_noThanksTimer);
        view->_noThanksTimer = {};
        // The wait may already have ended, so a visible or fading no-thanks button is locked and
        // hidden too.
        if (auto* noThanks = view->_btnNoThanks.Get()) {
            Tween::Kill(noThanks);
            noThanks->interactable = false;
            noThanks->SetAlpha(0.0f);
        }
        if (view->gameObject()->activeInHierarchy()) view->StartCoroutine(view->DelayedClose());
    };
    // Before the ads are set up a request is not even attempted and would never
    // answer, which would leave both buttons dead: count it as not ready.
    auto* mediation = MediationManager::Instance();
    if (mediation && MediationManager::IsInitialize())
        mediation->ShowRewarded(onResult);
    else
        onResult(false);
}

Engine::Routine EndView::DelayedClose() {
    if (auto* text = _textReward.Get()) {
        text->text = RewardLabel(_reward);
        Tween::Sequence()
            .Append(Tween::DOScale(text->transform(), 1.5f, 0.2f))
            .Append(Tween::DOScale(text->transform(), 1.0f, 0.3f))
            .SetLink(text->gameObject());
    }
    // The pulse takes 0.5 of these 2 seconds, so the new total rests on screen for about 1.5
    // seconds before the popup hides.
    co_await Engine::WaitForSeconds(2.0f);
    LeaveGameBanner();
    ShowMrec(false);
    OnClickHide(true);
    AfterClose();
}

// Pays the reward as SetupEndview set it; the multiplier is applied only in the ad callback of
// OnClickBonus.
void EndView::OnClickContinue() {
    if (!_isEnableClick) return;
    _isDisplayed = false;
    if (auto* noThanks = _btnNoThanks.Get()) Tween::Kill(noThanks);
    if (auto* text = _textReward.Get()) Tween::Kill(text->gameObject());
    if (auto* bonus = _bonusGroup.Get()) Tween::Kill(bonus->gameObject());
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    Utils::Vibrate();
    _isEnableClick = false;
    UserData::AddCoin(_reward);
    OnClickHide(true);
    LeaveGameBanner();
    ShowMrec(false);
    AfterClose();
}

// The last step of both buttons. Without a race manager there is no new-pet check and RESET is
// sent directly.
void EndView::AfterClose() {
    RaceManager* race = RaceManager::Instance();
    if (race && race->CheckNewPet(2)) return;  // the new-pet popup loads the next level when it closes
    if (auto* hub = GameEventHub::Instance()) hub->EmitEvent(Configs::EVEN_TYPE::RESET);
}

// The index counts from 0 for first place. One without a slot is logged and dropped.
void EndView::SetupPlayerMedal(int index, const std::string& name, std::shared_ptr<Engine::Sprite> flag) {
    if (index < 0 || index >= static_cast<int>(_playerRankInfo.size())) {
        Engine::Log::Error("EndView: no rank slot " + std::to_string(index) + " for \"" + name + "\"");
        return;
    }
    if (auto* slot = _playerRankInfo[index].Get()) slot->SetPlayerInfo(name, std::move(flag));
}

// Losing the focus unlocks the buttons, so they work again even if an ad that took it never
// answers. This is why the success branch in OnClickBonus locks them once more. Regaining the
// focus changes nothing.
void EndView::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) _isEnableClick = true;
}
