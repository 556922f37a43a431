/*
 * Pays coins and closes the popup only when the rewarded ad reports success; without a mediation
 * instance a press does nothing.
 */
#include "game/screens/RewardView.h"

#include "game/foundation/UserData.h"
#include "sdk/mediation/MediationManager.h"

void RewardView::OnClickClaim() {
    auto* mediation = QuillmoorSDK::MediationManager::Instance();
    if (!mediation) return;
    // The popup may be gone before the ad ends.
    Engine::Ref<RewardView> self(this);
    mediation->ShowRewarded([self](bool isSuccess) {
        RewardView* view = self.Get();
        if (!isSuccess || !view) return;
        UserData::AddCoin(REWARD_VALUE);
        view->OnClickHide(false);
    });
}
