#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class CanvasScaler;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a piece of UI. A screen-space root canvas covers the screen:
// its rectangle measures the screen in canvas units (screen pixels divided by
// the scale factor) with the origin at the lower-left corner, so world
// positions under it are canvas units. Root canvases are drawn and hit in
// sorting order; a nested canvas with overrideSorting sorts on its own.
class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The camera that shows a camera-space or world-space canvas (the renderer's).
    Ref<Component> worldCamera;

    void Awake() override;

    float scaleFactor() const { return _scaleFactor; }
    // Screen pixels per canvas unit; a CanvasScaler on the object sets it.
    void SetScaleFactor(float scaleFactor);
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose sorting order places this one's graphics.
    const Canvas* sortingCanvas() const;
    int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }
    RectTransform* rectTransform() const;

    glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const { return screenPixels / _scaleFactor; }
    glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const { return canvasUnits * _scaleFactor; }

    // Fits a screen-space root canvas to the screen: scale factor from its
    // CanvasScaler, rectangle from the screen size. Other canvases are left
    // alone, and so is a canvas fitted already to the same screen.
    void UpdateCanvasRect();
    // Does that for every canvas of the current world; the event system and
    // the renderer call it before they use the UI.
    static void ForceUpdateCanvases();

private:
    // What UpdateCanvasRect looks up, kept while the world's structure stays.
    struct Lookups {
        uint64_t version = 0;
        bool isRoot = false;
        CanvasScaler* scaler = nullptr;
    };
    const Lookups& Looked(uint64_t structureVersion);
    // UpdateCanvasRect for a screen and a structure version already read
    // (ForceUpdateCanvases reads them once for every canvas).
    void Fit(glm::vec2 screen, uint64_t structureVersion);
    // Sets the rectangle for the screen; out of line, so the frame's check in
    // Fit stays a small leaf.
    [[gnu::noinline]] void Refit(RectTransform& rt, glm::vec2 screen);
    // What the last fit was for: while the screen, the scale factor and the
    // rectangle stay, the canvas is fitted still.
    struct Fitted {
        glm::vec2 screen{-1.0f};
        float scaleFactor = 0.0f;
        uint64_t rectChanges = 0;
    };

    float _scaleFactor = 1.0f;
    RectTransform* _rectTransform = nullptr;  // the object's own, set on first use
    Lookups _lookups;
    Fitted _fitted;
};

}  // namespace Engine
