#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Canvas;

// Scales the canvas on its object to the screen. With ScaleWithScreenSize
// the UI is authored at the reference resolution (portrait 1080x1920) and
// scaled to match the screen's width (match 0), height (match 1) or a blend
// between them, averaged in log space so halving one side and doubling the
// other balance out.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};  // canvas units
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 width .. 1 height, clamped
    float scaleFactor = 1.0f;         // for ConstantPixelSize

    // Fits the canvas when enabled; after that the event system and the
    // renderer refit every canvas before they use the UI.
    void OnEnable() override { Apply(); }

    // Screen pixels per canvas unit for a screen of `screenSize` pixels.
    // Asked every frame with the same screen and settings: the last answer
    // is checked inline.
    float ComputeScaleFactor(glm::vec2 screenSize) const {
        const bool same = _answer.factor != 0.0f && screenSize == _answer.screen &&
                          referenceResolution == _answer.reference && uiScaleMode == _answer.mode &&
                          screenMatchMode == _answer.match &&
                          matchWidthOrHeight == _answer.matchWidthOrHeight && scaleFactor == _answer.constant;
        return same ? _answer.factor : WorkOut(screenSize);
    }
    // Refits the canvas on this object to the current screen.
    void Apply();

private:
    // The last answer of ComputeScaleFactor and what it was worked out from.
    struct Answer {
        glm::vec2 screen{0.0f}, reference{0.0f};
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        ScreenMatchMode match = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0.0f, constant = 0.0f, factor = 0.0f;
    };
    mutable Answer _answer;
    float WorkOut(glm::vec2 screenSize) const;  // works the factor out again and keeps it
    float Compute(glm::vec2 screenSize) const;

    Canvas* _canvas = nullptr;  // the object's canvas, looked up again when the world's structure changes
    uint64_t _canvasVersion = 0;
};

}  // namespace Engine
