#pragma once

namespace Engine {

// Easing curves for tweens. Each maps the elapsed fraction t in [0, 1] to the
// fraction of the way covered; 0 maps to 0 and 1 to 1, the back curves
// overshoot in between.
enum class Ease {
    Unset,  // the tween's default: out-quad for value tweens, linear for sequences
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
};

// How a tween with several loops starts each further loop: from the start
// again, or back and forth.
enum class LoopType { Restart, Yoyo };

constexpr Ease kDefaultEase = Ease::OutQuad;

float EvaluateEase(Ease ease, float t);

}  // namespace Engine
