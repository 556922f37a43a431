#pragma once

#include "game/screens/Popup.h"

// The gift popup of the zoo: a rewarded ad pays 1000 coins.
class RewardView : public Popup {
public:
    static constexpr int REWARD_VALUE = 1000;

    void OnClickClaim();
    void OnClickHide(bool isFade) override { Popup::OnClickHide(isFade); }
};
