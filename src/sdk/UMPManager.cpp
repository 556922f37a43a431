/*
 * Runs the consent exchange as a chain of asynchronous steps. InitUMP stores the callbacks and
 * requests an information update; OnConsentInfoUpdated then pauses the game and asks for the form,
 * and OnFormDone resumes the game and decides whether the ads start. A failure at either step
 * still starts the ads.
 */
#include "sdk/UMPManager.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "sdk/QM_Utils.h"
#include "sdk/SDKSettings.h"
#include "sdk/Utility.h"
#include "sdk/clients/ServiceClients.h"

namespace QuillmoorSDK {

void UMPManager::Awake() {
    Engine::Singleton<UMPManager>::Awake();
    _isDebug = SDKSettings::Current().consentDebug;
    _testDeviceIds = SDKSettings::Current().consentTestDeviceIds;
    Engine::DontDestroyOnLoad(gameObject());
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
    // Stored before the request goes out, so they are in place even if the answer arrives within
    // the call.
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);

    const std::string hashedId = Utility::HashedDeviceId();
    QM_Utils::Log("List devices id MD5: " + hashedId, LogType::Log);
    std::string ids = "[";
    for (size_t i = 0; i < _testDeviceIds.size(); ++i) ids += (i ? ", " : "") + _testDeviceIds[i];
    QM_Utils::Log("Android studio id : " + ids + "]", LogType::Log);

    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    if (_isDebug) {
        parameters.hasDebugSettings = true;
        parameters.testDeviceHashedIds = {hashedId};
        parameters.debugGeography = DebugGeography::EEA;
    }
    QM_Utils::Log("UMP step 1: requesting the consent information update", LogType::Log);
    // The answer may come after the manager is gone; going through the Ref instead of a captured
    // this lets it be ignored then.
    Engine::Ref<UMPManager> self(this);
    ServiceClients::Consent().Update(parameters, [self](std::optional<FormError> error) {
        if (UMPManager* manager = self.Get()) manager->OnConsentInfoUpdated(error.has_value());
    });
}

void UMPManager::OnConsentInfoUpdated(bool failed) {
    if (failed) {
        QM_Utils::Log("UMP step 2: consent information update failed; starting the ads", LogType::Log);
        // The game has not been paused at this point, so there is nothing to resume.
        if (_callback) _callback();
        return;
    }
    if (_pauseFunc) _pauseFunc();
    Engine::Ref<UMPManager> self(this);
    ServiceClients::Consent().LoadAndShowConsentFormIfRequired([self](std::optional<FormError> error) {
        if (UMPManager* manager = self.Get()) manager->OnFormDone(error.has_value());
    });
}

void UMPManager::OnFormDone(bool failed) {
    // Resuming comes before the checks so that the clock restarts on every outcome, also when no
    // ads may be requested.
    if (_resumeFunc) _resumeFunc();
    // Only a form that ended without error is held to the consent answer: if ads may not be
    // requested, the callback is not run.
    if (!failed && !ServiceClients::Consent().CanRequestAds()) return;
    QM_Utils::Log(failed ? "UMP step 3: the consent form failed; starting the ads"
                         : "UMP step 4: consent gathered; starting the ads",
                  LogType::Log);
    if (_callback) _callback();
}

void UMPManager::PauseGame() {
    if (_pauseFunc) _pauseFunc();
}

void UMPManager::ResumeGame() {
    if (_resumeFunc) _resumeFunc();
}

}  // namespace QuillmoorSDK
