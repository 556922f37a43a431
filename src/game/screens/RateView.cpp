/*
 * Handles the answers to the rating request. A star press lights the row and stores "IsRated",
 * then either closes the popup or, for the last star, goes through DirectStore. Closing without a
 * star stores the current level instead and leaves "IsRated" untouched.
 */
#include "game/screens/RateView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/foundation/Utils.h"
#include "sdk/mediation/MediationManager.h"

#ifndef FORMDASH_STORE_PACKAGE_ID
#define FORMDASH_STORE_PACKAGE_ID "com.formdash.game"
#endif

std::string RateView::StorePackageId() { return FORMDASH_STORE_PACKAGE_ID; }

void RateView::UpdateStars(int curStarIndex) {
    // Lights the stars up to and including the index: 2 lights three, and -1 would clear the row.
    for (int i = 0; i < static_cast<int>(_stars.size()); ++i)
        if (auto* star = _stars[i].Get()) star->SetActive(i <= curStarIndex);
}

void RateView::OnClickStars(int star) {
    UpdateStars(star);
    Engine::PlayerPrefs::SetInt("IsRated", 1);
    // Indices start at 0, so 4 is the fifth star.
    if (star != 4) {
        OnClickHide(false);
        return;
    }
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    Utils::Vibrate();
    DirectStore();
}

void RateView::DirectStore() {
    // Set before the link opens, so it is already in place when the app loses the foreground.
    QuillmoorSDK::MediationManager::IsSkipResumeAds = true;
    const std::string link = std::string(STORE_LINK) + StorePackageId();
    if (!Engine::Platform::Get().OpenURL(link))
        Engine::Log::Warning("RateView: could not open the store page " + link);
    // The popup closes even when the store page did not open.
    OnClickHide(false);
}

void RateView::OnClickClose() {
    UserData::SetLastRateLevel(UserData::CurrentLevel());
    OnClickHide(false);
}
