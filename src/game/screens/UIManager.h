#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/control/IRaceScreens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Singleton.h"

namespace Engine {
class GameObject;
class Text;
class Transform;
}  // namespace Engine

class ChooseModeView;
class ConnectionView;
class EndView;
class Popup;
class RateView;
class RewardView;
class SplashScreen;
class StartView;
class Toast;

// The screen host of a scene: creates every popup from its template on first
// use, keeps it for reuse and brings it to the front; owns the coin counter,
// the version label and the floating messages; forwards splash requests to
// the persistent splash screen. The race knows it as its IRaceScreens; the
// pet popups (pets) it holds as plain popups.
class UIManager : public Singleton<UIManager>, public IRaceScreens {
public:
    // Where the popup templates are registered.
    static constexpr const char* SETTING_VIEW_PATH = "Prefabs/Popups/SettingView";
    static constexpr const char* RATE_VIEW_PATH = "Prefabs/Popups/RateView";
    static constexpr const char* START_VIEW_PATH = "Prefabs/Popups/StartView";
    static constexpr const char* END_VIEW_PATH = "Prefabs/Popups/EndView";
    static constexpr const char* CONNECTION_VIEW_PATH = "Prefabs/Popups/ConnectionView";
    static constexpr const char* REWARD_VIEW_PATH = "Prefabs/Popups/RewardView";
    static constexpr const char* PET_VIEW_PATH = "Prefabs/Popups/PetView";
    static constexpr const char* NEW_PET_VIEW_PATH = "Prefabs/Popups/NewPetView";
    static constexpr const char* TOAST_PATH = "Prefabs/Popups/Toast";

    // ---- Set in the scene
    Engine::Ref<SplashScreen> _splashScreen;  // found at creation when not set
    Engine::Ref<Engine::Transform> _popup;    // parent of the popups
    Engine::Ref<Engine::Transform> _overLay;  // parent of the toasts, drawn above the popups
    Engine::Ref<Engine::Text> _textCoin;
    Engine::Ref<Engine::GameObject> _coinPanel;
    Engine::Ref<Engine::Text> _versionText;  // may be absent

    bool IsShowPopup = false;
    // Set while the connection popup is up; the shell's connection watch
    // opens no second one meanwhile.
    bool IsBlockConnection = false;

    // The popups created so far; empty until first shown. (The mode choice of
    // the race controls is one of them.)
    Popup* SettingView() const { return _settingView.Get(); }
    ::EndView* EndView() const { return _endView.Get(); }
    ::StartView* StartView() const { return _startView.Get(); }
    ::RateView* RateView() const { return _rateView.Get(); }
    ::ConnectionView* ConnectionView() const { return _connectionView.Get(); }
    Popup* PetView() const { return _petView.Get(); }
    ::RewardView* RewardView() const { return _rewardView.Get(); }
    Popup* NewPetView() const { return _newPetView.Get(); }
    ::ChooseModeView* ChooseModeView() const { return _chooseModeView.Get(); }

    void ShowSettingView() override;
    void ShowRateView() override;
    void ShowStartView(const std::vector<Configs::ANIMAL_TYPE>& listAnimal) override;
    void ShowEndView(int rank) override;
    void SetupPlayerMedal(int index, const std::string& name, std::shared_ptr<Engine::Sprite> flag) override;
    void ShowConnectionView();
    void ShowRewardView();
    void ShowPetView() override;
    void ShowNewPetView(const PetData& data, bool isEnableInter) override;
    void ShowChooseMode() override;

    // A floating message; dropped while the throttle is closed (0.6 s of
    // real time after each accepted message).
    void ShowToast(const std::string& message) override;
    void ShowCoinPanel(bool isShow);
    void ShowVersionText(bool isShow);

    // Splash forwarding. Without a splash screen ShowSplash runs its callback
    // at once, IsSplasing reads false and OffSplash does nothing.
    void ShowSplash(bool isEnable, std::function<void()> callBack, float time);
    bool IsSplasing() const;
    void OffSplash();

    bool IsToastAllowed() const { return _allowToast; }

    void Awake() override;
    void OnDestroy() override;

private:
    // Loads and instantiates the template of `path` under the popup parent the
    // first time, then activates, resets and brings the popup to the front.
    template <class T>
    T* Prepare(Engine::Ref<T>& slot, const char* path);
    void UpdateCoin();
    Engine::Routine ReopenToast();

    Engine::Ref<Popup> _settingView;
    Engine::Ref<::EndView> _endView;
    Engine::Ref<::StartView> _startView;
    Engine::Ref<::RateView> _rateView;
    Engine::Ref<::ConnectionView> _connectionView;
    Engine::Ref<Popup> _petView;
    Engine::Ref<::RewardView> _rewardView;
    Engine::Ref<Popup> _newPetView;
    Engine::Ref<::ChooseModeView> _chooseModeView;
    bool _allowToast = true;
};
