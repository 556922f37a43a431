/*
 * Clamps the fill fraction and resizes the rectangle to its sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // Collapsing the anchors to one point makes sizeDelta the whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite->size);
}

}  // namespace Engine
