/*
 * Puts popups, toasts, the coin counter and the splash on screen for the race and the SDK. A popup
 * request goes through Prepare, which hands back an active, freshly reset popup in front of its
 * siblings, or null when its template is unusable; the caller then starts that popup's own show
 * steps. Awake registers the templates, subscribes to coin changes and fills the SDK hooks, and
 * OnDestroy undoes the subscription and the hooks. Toasts bypass Prepare: each is a new object,
 * limited by a throttle flag that a coroutine reopens.
 */
#include "game/screens/UIManager.h"

#include "game/screens/ChooseModeView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/control/PetData.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "game/screens/ConnectionView.h"
#include "game/screens/EndView.h"
#include "game/screens/INewPetPopup.h"
#include "game/screens/PopupTemplates.h"
#include "game/screens/RateView.h"
#include "game/screens/RewardView.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/StartView.h"
#include "game/screens/Toast.h"
#include "sdk/QM_GameHooks.h"

#ifndef FORMDASH_VERSION
#define FORMDASH_VERSION "0.0.0"
#endif

void UIManager::Awake() {
    Singleton<UIManager>::Awake();
    PopupTemplates::Register();
    if (!_splashScreen) _splashScreen = Engine::FindObjectOfType<SplashScreen>(true);
    if (auto* splash = _splashScreen.Get()) {
        // Looks the host up at call time instead of capturing `this`. Results count as showing
        // only when the end view has been created, is active in the hierarchy and reports itself
        // displayed.
        splash->IsResultsShowing = [] {
            UIManager* host = UIManager::Instance();
            ::EndView* end = host ? host->EndView() : nullptr;
            return end && end->gameObject()->activeInHierarchy() && end->IsDisplayed();
        };
    }

    // `this` is the key under which OnDestroy removes the handler again.
    if (auto* hub = GameEventHub::Instance()) hub->OnCoinChanged.Add(this, [this] { UpdateCoin(); });
    // Fills the counter once now, without waiting for the first coin event.
    UpdateCoin();
    if (auto* version = _versionText.Get()) {
        version->text = std::string("Version: ") + FORMDASH_VERSION;
        // The label stays hidden until ShowVersionText(true) asks for it.
        version->gameObject()->SetActive(false);
    }

    auto& hooks = QuillmoorSDK::QM_GameHooks::Get();
    // The hooks capture nothing and ask for the instance on each call, so they do nothing while
    // there is no host.
    hooks.ShowSplash = [](bool isEnable, std::function<void()> callBack, float time) {
        if (auto* host = UIManager::Instance()) host->ShowSplash(isEnable, std::move(callBack), time);
    };
    hooks.IsSplashing = [] {
        auto* host = UIManager::Instance();
        return host && host->IsSplasing();
    };
    hooks.ShowCoinPanel = [](bool isShow) {
        if (auto* host = UIManager::Instance()) host->ShowCoinPanel(isShow);
    };
    hooks.ShowVersionText = [](bool isShow) {
        if (auto* host = UIManager::Instance()) host->ShowVersionText(isShow);
    };
}

void UIManager::OnDestroy() {
    if (GameEventHub::IsValid)
        if (auto* hub = GameEventHub::Instance()) hub->OnCoinChanged.Remove(this);
    if (auto* splash = _splashScreen.Get()) splash->IsResultsShowing = nullptr;
    auto& hooks = QuillmoorSDK::QM_GameHooks::Get();
    hooks.ShowSplash = nullptr;
    hooks.IsSplashing = nullptr;
    hooks.ShowCoinPanel = nullptr;
    hooks.ShowVersionText = nullptr;
    Singleton<UIManager>::OnDestroy();
}

template <class T>
T* UIManager::Prepare(Engine::Ref<T>& slot, const char* path) {
    // Both failure exits below leave the slot empty, so the next request tries the template again.
    if (!slot) {
        const Engine::Prefab* prefab = Engine::Resources::LoadPrefab(path);
        if (!prefab) {
            Engine::Log::Error(std::string("UIManager: no popup template at \"") + path + "\"");
            return nullptr;
        }
        Engine::GameObject* go = Engine::Instantiate(*prefab, _popup.Get());
        T* popup = go->GetComponent<T>();
        if (!popup) {
            Engine::Log::Error(std::string("UIManager: the template \"") + path +
                               "\" holds no popup of the expected type");
            // Removes the unusable instance, so repeated requests don't pile up objects under the
            // popup parent.
            Engine::Destroy(go);
            return nullptr;
        }
        slot = popup;
    }
    T* popup = slot.Get();
    popup->gameObject()->SetActive(true);
    // Runs on every request, for a reused popup as well as a new one, and before the caller's
    // OnShow or OnFadeIn, so those start from the reset state.
    popup->Reset();
    popup->transform()->SetAsLastSibling();
    return popup;
}

void UIManager::ShowSettingView() {
    if (Popup* popup = Prepare(_settingView, SETTING_VIEW_PATH)) popup->OnShow();
}

void UIManager::ShowRateView() {
    if (::RateView* popup = Prepare(_rateView, RATE_VIEW_PATH)) popup->OnShow();
}

void UIManager::ShowStartView(const std::vector<Configs::ANIMAL_TYPE>& listAnimal) {
    if (::StartView* popup = Prepare(_startView, START_VIEW_PATH)) {
        popup->OnFadeIn();
        popup->StartRolling(listAnimal);
    }
}

void UIManager::ShowEndView(int rank) {
    if (::EndView* popup = Prepare(_endView, END_VIEW_PATH)) {
        popup->OnFadeIn();
        popup->SetupEndview(rank);
    }
}

void UIManager::ShowChooseMode() {
    if (::ChooseModeView* popup = Prepare(_chooseModeView, ::ChooseModeView::PATH)) {
        popup->OnShow();
        popup->InitChooseMode();
    }
}

void UIManager::ShowConnectionView() {
    IsBlockConnection = true;
    if (::ConnectionView* popup = Prepare(_connectionView, CONNECTION_VIEW_PATH)) popup->OnShow();
}

void UIManager::ShowRewardView() {
    if (::RewardView* popup = Prepare(_rewardView, REWARD_VIEW_PATH)) popup->OnShow();
}

void UIManager::ShowPetView() {
    if (Popup* popup = Prepare(_petView, PET_VIEW_PATH)) popup->OnShow();
}

void UIManager::ShowNewPetView(const PetData& data, bool isEnableInter) {
    // The slot holds a plain Popup, so the cast reaches SetInfo, which is called here in place of
    // OnShow.
    if (Popup* popup = Prepare(_newPetView, NEW_PET_VIEW_PATH))
        if (auto* view = dynamic_cast<INewPetPopup*>(popup)) view->SetInfo(data, isEnableInter);
}

void UIManager::SetupPlayerMedal(int index, const std::string& name, std::shared_ptr<Engine::Sprite> flag) {
    // Reads the slot directly and creates nothing: until ShowEndView has made the end view, a
    // medal passed in here is dropped.
    if (::EndView* results = _endView.Get()) results->SetupPlayerMedal(index, name, std::move(flag));
}

void UIManager::ShowToast(const std::string& message) {
    if (!_allowToast) return;
    const Engine::Prefab* prefab = Engine::Resources::LoadPrefab(TOAST_PATH);
    if (!prefab) {
        Engine::Log::Error(std::string("UIManager: no toast template at \"") + TOAST_PATH + "\"");
        return;
    }
    Engine::GameObject* go = Engine::Instantiate(*prefab, _overLay.Get());
    // Must precede the toast's ShowToast, which rises from the current height: local y goes from 0
    // to 300 over 3 s.
    go->transform()->SetLocalPosition(glm::vec3(0.0f));
    if (auto* toast = go->GetComponent<Toast>()) toast->ShowToast(message, 300.0f, 3.0f);
    // Closes the throttle only once a template was found; the early return above leaves it open
    // for the next message.
    _allowToast = false;
    StartCoroutine(ReopenToast());
}

Engine::Routine UIManager::ReopenToast() {
    // Waits in real time, so a paused game can't keep the throttle closed. The wait is shorter
    // than a toast's 3 s, so several toasts can overlap.
    co_await Engine::WaitForSecondsRealtime(0.6f);
    _allowToast = true;
}

void UIManager::ShowCoinPanel(bool isShow) {
    if (auto* panel = _coinPanel.Get()) panel->SetActive(isShow);
}

void UIManager::ShowVersionText(bool isShow) {
    if (auto* version = _versionText.Get()) version->gameObject()->SetActive(isShow);
}

void UIManager::UpdateCoin() {
    if (auto* text = _textCoin.Get()) text->text = Utils::FormatNumber(UserData::Coin());
}

void UIManager::ShowSplash(bool isEnable, std::function<void()> callBack, float time) {
    // The callback takes exactly one of two ways: it is moved into the splash screen, or called
    // here when there is none. An empty callback is skipped in the second case.
    if (auto* splash = _splashScreen.Get())
        splash->ShowSplashScreen(isEnable, std::move(callBack), time);
    else if (callBack)
        callBack();  // nothing to wait for: the flow that asked goes on at once
}

bool UIManager::IsSplasing() const {
    auto* splash = _splashScreen.Get();
    return splash && splash->IsShowing();
}

void UIManager::OffSplash() {
    if (auto* splash = _splashScreen.Get()) splash->OffSplash();
}
