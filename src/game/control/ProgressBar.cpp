/*
 * Writes the current and next level numbers at the bar's ends and places racers' markers along it
 * by linear interpolation.
 */
#include "game/control/ProgressBar.h"

#include <algorithm>
#include <string>

#include "game/foundation/Utils.h"

void ProgressBar::SetLevelData(int level) {
    if (_textLevel[0]) _textLevel[0]->text = std::to_string(level);
    // The last possible level is followed by itself: it plays again.
    if (_textLevel[1]) _textLevel[1]->text = std::to_string(Utils::SaturatingAdd(level, 1));
}

void ProgressBar::UpdatePlayerProgress(int player, float progress) {
    if (player < 0 || player >= static_cast<int>(_players.size()) || !_players[static_cast<size_t>(player)])
        return;
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // Progress 0.25 gives -160 + 0.25 * 320 = -80, halfway between the left end and the centre.
    const float x = SLIDER_RANGE[0] + p * (SLIDER_RANGE[1] - SLIDER_RANGE[0]);
    _players[static_cast<size_t>(player)]->SetAnchoredPosition({x, 0.0f});
}
