/*
 * Handles the retry press of the connection notice: it lifts the UI manager's connection block,
 * hides the notice, and then either has the shell check again or refreshes the Firebase status and
 * the banner ads.
 */
#include "game/screens/ConnectionView.h"

#include "game/foundation/IGameShell.h"
#include "game/foundation/SFXManager.h"
#include "game/screens/UIManager.h"
#include "sdk/SDKManager.h"
#include "sdk/mediation/MediationManager.h"

void ConnectionView::OnClickRetry() {
    if (!IsAllowClick) return;
    if (auto* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    if (auto* host = UIManager::Instance()) host->IsBlockConnection = false;
    OnClickHideNew([] {
        // Still offline: the shell's check brings the notice straight back.
        IGameShell* shell = IGameShell::Instance();
        // Without a shell the code carries on as if online.
        if (shell && !shell->IsConnected()) {
            shell->CheckConnect();
            return;
        }
        QuillmoorSDK::SDKManager::CheckFirebaseStatus();
        if (auto* mediation = QuillmoorSDK::MediationManager::Instance()) mediation->RefreshBannerMrec();
    });
}
