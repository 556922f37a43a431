/*
 * Chooses whether the canvas follows the screen's width or height, once at creation and again
 * whenever Update finds a size other than the stored one.
 */
#include "game/screens/UIScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

float UIScaler::MatchFor(int width, int height) {
    if (width <= 0) return 1.0f;
    // 1080 x 1920 gives 1.78, above 1.7, so 0 (width); 1536 x 2048 gives 1.33, so 1 (height).
    return static_cast<float>(height) / static_cast<float>(width) <= TALL_RATIO ? 1.0f : 0.0f;
}

void UIScaler::Awake() { Apply(); }

void UIScaler::Update() {
    if (_appliedFor != glm::ivec2(Engine::Screen::width(), Engine::Screen::height())) Apply();
}

void UIScaler::Apply() {
    _appliedFor = {Engine::Screen::width(), Engine::Screen::height()};
    if (auto* scaler = GetComponent<Engine::CanvasScaler>()) {
        scaler->matchWidthOrHeight = MatchFor(_appliedFor.x, _appliedFor.y);
        if (auto* canvas = GetComponent<Engine::Canvas>()) canvas->UpdateCanvasRect();
    }
}
