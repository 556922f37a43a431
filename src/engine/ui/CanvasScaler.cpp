/*
 * Works out how many screen pixels one canvas unit covers and refits the canvas on the same
 * object. The factor is stored with its inputs, so WorkOut runs only when there is no answer yet
 * or an input has changed.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Engine {

float CanvasScaler::WorkOut(glm::vec2 screenSize) const {
    _answer = {screenSize,         referenceResolution, uiScaleMode,        screenMatchMode,
               matchWidthOrHeight, scaleFactor,         Compute(screenSize)};
    return _answer.factor;
}

float CanvasScaler::Compute(glm::vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    // Raising both sizes to at least 1 avoids a division by zero and a log2 of zero.
    const glm::vec2 screen = glm::max(screenSize, glm::vec2(1.0f));
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    const glm::vec2 ratio = screen / reference;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink:
            return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(ratio.x);
    const float logHeight = std::log2(ratio.y);
    // For ratios 2 and 1 the logs are 1 and 0, so a match of 0.5 gives exp2(0.5), about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Apply() {
    const uint64_t version = World::Current().structureVersion();
    if (_canvasVersion != version) {
        _canvasVersion = version;
        _canvas = GetComponent<Canvas>();
    }
    if (_canvas) _canvas->UpdateCanvasRect();
}

}  // namespace Engine
