/*
 * Runs the zoo scene around one piece of shared state, the current enclosure. OnOpenItemInfo sets
 * it and OnHideItemInfo clears it, and feeding, the close-up and the upgrade effects all act on it
 * and do nothing without it. A feed click is checked in OnClickFeed, paid and invested in Feed,
 * and then shown by the panel, a thrown banana and a sign. Leaving sets a flag that blocks further
 * feeding and a second back press.
 */
#include "game/zoo/ZooManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/IGameShell.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/race/CameraController.h"
#include "game/screens/UIManager.h"
#include "game/zoo/Banana.h"
#include "game/zoo/ZooInfoPanel.h"
#include "game/zoo/ZooItemInfo.h"
#include "game/zoo/ZooPlayer.h"
#include "sdk/AdMobBanner.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;
using Configs::SOUND_INDEX;
using QuillmoorSDK::QM_Data;
using QuillmoorSDK::SDKManager;

namespace {
void Play(SOUND_INDEX sound) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(sound, 1.0f);
}
void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
bool ShowMrecLayout() { return QM_Data::GetBoolData("show_mrec"); }
}  // namespace

void ZooManager::Awake() {
    Singleton<ZooManager>::Awake();
    // Both variants are hidden, because InfoPanel picks one anew from "show_mrec" at each call.
    for (ZooInfoPanel* panel : {_infoPanel.Get(), _infoPanelMrec.Get()})
        if (panel) panel->gameObject()->SetActive(false);
    SetActive(_btnFeed, false);
    SetActive(_btnDetail, false);
    SetActive(_btnBackDetail, false);
    SetActive(_giftBox, false);
}

void ZooManager::Start() {
    if (auto* mediation = QuillmoorSDK::MediationManager::Instance()) mediation->ShowMrec(true);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetupMusicBg(_bgMusic);
    if (RectTransform* back = _btnBack.Get())
        Tween::DOAnchorPosX(back, 0.0f, 0.5f).SetEase(Ease::OutSine).SetDelay(BACK_BUTTON_DELAY);
    // The key must be read before it is set below, or the first visit would never be seen as one.
    const bool firstVisit = !UserData::CheckUniqueKey(Configs::IS_SHOW_TUT_ZOO_2);
    SetActive(_tutorial, firstVisit);
    UserData::SetUniqueKey(Configs::IS_SHOW_TUT_ZOO_2);
    StartCoroutine(ShowGiftBox());
    SetActive(_settingBtn, !ShowMrecLayout());
}

void ZooManager::OnDisable() {
    // The slide-in waits 3 seconds and runs for half a second, so it may still be pending or
    // running when the zoo is left early.
    if (RectTransform* back = _btnBack.Get()) Tween::Kill(back->gameObject());
}

Routine ZooManager::ShowGiftBox() {
    co_await WaitForSeconds(GIFT_BOX_DELAY);
    SetActive(_giftBox, true);
}

ZooInfoPanel* ZooManager::InfoPanel() const {
    return ShowMrecLayout() ? _infoPanelMrec.Get() : _infoPanel.Get();
}

void ZooManager::OnOpenItemInfo(ZooItemInfo* item) {
    // Entering the current enclosure again changes nothing, so its panel is not opened a second
    // time.
    if (!item || item == _currentItem.Get()) return;
    if (ZooInfoPanel* panel = InfoPanel()) {
        panel->gameObject()->SetActive(true);
        panel->ShowItemInfo(item);
    }
    _currentItem = item;
    SetActive(_btnFeed, true);
    // During a close-up the detail button stays hidden; OnClickBackDetail brings it back if an
    // enclosure is still current.
    SetActive(_btnDetail, !_isCloseUp);
    SetActive(_tutorial, false);  // the hint has done its job
    RefreshFeedButton();
}

void ZooManager::OnHideItemInfo(ZooItemInfo* item) {
    // Only the current enclosure may close the panel. If the keeper enters B before leaving A, A's
    // late exit is ignored and B's panel stays open.
    if (!item || item != _currentItem.Get()) return;
    if (ZooInfoPanel* panel = InfoPanel()) panel->HideItemInfo();
    _currentItem = nullptr;
    SetActive(_btnFeed, false);
    SetActive(_btnDetail, false);
}

void ZooManager::RefreshFeedButton() {
    if (!_btnMaterial) return;
    ZooItemInfo* item = _currentItem.Get();
    const bool impossible = !item || item->IsMax() || UserData::Coin() < COST;
    _btnMaterial->SetInt("_IsEnable", impossible ? 1 : 0);
}

void ZooManager::PressFeedback() {
    Play(SOUND_INDEX::BUTTON);
    Utils::Vibrate();
}

void ZooManager::OnClickFeed() {
    ZooItemInfo* item = _currentItem.Get();
    // Once the way back has begun, a feed click spends no coins.
    if (!item || _isLeaving) return;
    UIManager* ui = UIManager::Instance();
    if (item->IsMax()) {
        if (ui) ui->ShowToast("已到达最大等级!!!");
        PressFeedback();
    } else if (UserData::Coin() >= COST) {
        Feed();
    } else {
        if (ui) ui->ShowToast("香蕉不够!!!");
        PressFeedback();
    }
}

// Relies on OnClickFeed having checked that there is an item, that it is below its maximum and
// that the coins suffice. The coins are taken before the button is refreshed, so the button shows
// whether another feed is possible: 250 coins become 150 and it stays enabled, the next feed
// leaves 50 and it is disabled.
void ZooManager::Feed() {
    ZooItemInfo* item = _currentItem.Get();
    UserData::SetCoin(UserData::Coin() - COST);
    item->UpdateInvestment(COST);
    if (ZooInfoPanel* panel = InfoPanel()) panel->UpdateProgress(item);
    ThrowBanana();
    RefreshFeedButton();
    SDKManager::AddTrackingEvent(Utils::Format("Upgrade_{0}", item->AnimalType));
    Play(SOUND_INDEX::BUTTON_FEED);
    Utils::Vibrate();
}

void ZooManager::ThrowBanana() {
    // The sign comes before the check below, as it needs neither the banana prefab nor the keeper.
    ShowBananaToast();
    ZooItemInfo* item = _currentItem.Get();
    ZooPlayer* keeper = _player.Get();
    if (!_banana || !item || !keeper) return;
    GameObject* go = Instantiate(*_banana);
    const glm::vec3 from = keeper->transform()->position();
    const glm::vec3 to = item->MeshPos();
    // Taken before the banana is moved to the keeper; afterwards the difference would be zero and
    // give no direction.
    glm::vec3 facing = from - go->transform()->position();
    facing.y = 0.0f;
    // A near-zero vector has no heading, so the prefab's own rotation is kept. Otherwise the angle
    // is measured from +z towards +x: (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
    if (glm::dot(facing, facing) > 1e-8f)
        go->transform()->SetEulerAngles({0.0f, glm::degrees(std::atan2(facing.x, facing.z)), 0.0f});
    go->transform()->SetPosition(from);
    if (auto* banana = go->GetComponent<Banana>()) banana->MovePosition(to);
}

void ZooManager::ShowBananaToast() {
    ZooItemInfo* item = _currentItem.Get();
    if (!_toast || !item) return;
    GameObject* sign = Instantiate(*_toast, item->transform());
    // The sign is a child of the enclosure, so this offset is relative to the enclosure and not to
    // the world.
    sign->transform()->SetLocalPosition({0.0f, 0.2f, -0.05f});
    sign->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void ZooManager::ShowEffectUpgrade() {
    ZooItemInfo* item = _currentItem.Get();
    if (!item) return;
    if (_effectUpgrade) Instantiate(*_effectUpgrade)->transform()->SetPosition(item->MeshPos());
    if (ParticleSystem* spark = _spark.Get()) spark->Play();
    Play(SOUND_INDEX::LEVEL_UP);
    // The stored level counts from 0 and the event from 1, as GetLevel does: stored level 2 is
    // reported as "Level_3_" and the animal's name.
    SDKManager::AddTrackingEvent("Level_" + std::to_string(item->CurrentLevel() + 1) + "_" +
                                 Configs::ToString(item->AnimalType));
    if (ZooInfoPanel* panel = InfoPanel()) panel->UpdateAnimalPreview();
}

void ZooManager::OnClickBack() {
    // The flag is not cleared again in this class, so a second press cannot show another
    // interstitial or load the scene twice.
    if (_isLeaving) return;
    _isLeaving = true;
    Play(SOUND_INDEX::BUTTON);
    if (auto* mediation = QuillmoorSDK::MediationManager::Instance())
        mediation->ShowInterstitials(false, nullptr);
    Utils::Vibrate();
    if (IGameShell* shell = IGameShell::Instance()) shell->LoadScene(Configs::SCENE_INDEX::MAIN, false);
    SetActive(_btnFeed, false);
    SetActive(_btnDetail, false);
    if (auto* banner = QuillmoorSDK::AdMobBanner::Instance()) banner->IsInGame = false;
    if (auto* mediation = QuillmoorSDK::MediationManager::Instance()) mediation->ShowMrec(false);
}

void ZooManager::OnClickSetting() {
    PressFeedback();
    if (UIManager* ui = UIManager::Instance()) ui->ShowSettingView();
}

void ZooManager::OnClickDetail() {
    Play(SOUND_INDEX::BUTTON);
    ZooItemInfo* item = _currentItem.Get();
    if (!item) return;
    _isCloseUp = true;
    SetActive(_btnDetail, false);
    SetActive(_joyStick, false);
    SetActive(_btnBackDetail, true);
    // The joystick has just been hidden, so the keeper is stopped here without waiting for the
    // stick to be let go.
    if (ZooPlayer* keeper = _player.Get()) keeper->StopMove();
    if (CameraController* camera = CameraController::Instance()) camera->SetTargetWinCam(item->transform());
}

void ZooManager::OnClickBackDetail() {
    Play(SOUND_INDEX::BUTTON);
    _isCloseUp = false;
    SetActive(_btnBackDetail, false);
    // The enclosure may have been left during the close-up; the detail button returns only if one
    // is still current.
    SetActive(_btnDetail, static_cast<bool>(_currentItem));
    SetActive(_joyStick, true);
    if (CameraController* camera = CameraController::Instance()) camera->ResetCamera();
}
