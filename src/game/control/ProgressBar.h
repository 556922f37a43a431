#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The bar at the top of the race screen: this level and the next at its
// ends, and one marker per racer sliding along it with the racer's progress.
class ProgressBar : public Engine::Component {
public:
    static constexpr std::array<float, 2> SLIDER_RANGE = {-160.0f, 160.0f};  // anchored X at progress 0 and 1

    // ---- Set in the scene
    std::array<Engine::Ref<Engine::Text>, 2> _textLevel;
    std::vector<Engine::Ref<Engine::RectTransform>> _players;

    void SetLevelData(int level);
    // `progress`: fraction of the track length, clamped to 0..1.
    void UpdatePlayerProgress(int player, float progress);
};
