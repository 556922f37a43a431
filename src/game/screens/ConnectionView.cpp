#include "game/screens/ConnectionView.h"

#include "engine/platform/Platform.h"
#include "game/screens/UIManager.h"
#include "game/shell/SFXManager.h"
#include "sdk/SDKManager.h"
#include "sdk/mediation/MediationManager.h"

void ConnectionView::OnClickRetry() {
    if (!IsAllowClick) return;
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    if (auto* host = UIManager::Instance()) host->IsBlockConnection = false;
    OnClickHideNew([] {
        // Still offline: the notice comes straight back.
        if (Engine::Platform::Get().internetReachability() == Engine::NetworkReachability::NotReachable) {
            if (auto* host = UIManager::Instance()) host->ShowConnectionView();
            return;
        }
        QuillmoorSDK::SDKManager::CheckFirebaseStatus();
        if (auto* mediation = QuillmoorSDK::MediationManager::Instance()) mediation->RefreshBannerMrec();
    });
}
