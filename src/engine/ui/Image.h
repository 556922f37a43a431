#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// A sprite drawn in the rectangle, tinted by colour; a filled image shows
// only the fillAmount part of it (a bar, a vertical gauge or a pie).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts: 0 left/bottom/bottom-left for bars and quarter pies;
    // for full pies 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]

    // Makes the rectangle the sprite's size in pixels.
    void SetNativeSize();

private:
    float _fillAmount = 1.0f;
};

}  // namespace Engine
