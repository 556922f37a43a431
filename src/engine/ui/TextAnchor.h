#pragma once

namespace Engine {

// Where text or a layout's children sit in a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float AnchorFractionX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorFractionDown(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace Engine
