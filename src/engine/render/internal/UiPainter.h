#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/internal/TextLayout.h"
#include "engine/render/internal/UiDrawList.h"

namespace Engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class RawImage;
class Text;
class World;

// Turns the world's UI widgets into a draw list, in the order the event
// system hits them in reverse: canvases by sorting order, then hierarchy
// order (later siblings on top, objects that survive scene loads above the
// scene's). World-space canvases come first, projected through the camera,
// far ones before near ones. Canvas groups fade, masks clip, buttons tint by
// their state, graphics on a wipe's cover show only where it covers, and
// texts are laid out with the game's font.
class UiPainter {
public:
    // `screen` in pixels; `camera` places world-space canvases (may be null).
    void Paint(World& world, glm::ivec2 screen, const Camera* camera, UiDrawList& out);

private:
    struct Placement {
        std::array<glm::vec2, 4> corners;  // screen pixels: lower-left, upper-left, upper-right, lower-right
        glm::vec2 size;                    // the rectangle in its own units
    };
    struct CachedText {
        std::string text;
        glm::vec2 size{0.0f};
        int fontSize = 0, minSize = 0, maxSize = 0;
        uint32_t flags = 0;
        float lineSpacing = 0.0f;
        int fontGeneration = 0;
        TextLayoutResult layout;
        int64_t frame = 0;
    };

    // A graphic to paint, with what orders it.
    struct DrawItem {
        Graphic* graphic;
        Canvas* root;
        int order;       // the sorting canvas's order; world-space canvases first
        float distance;  // world-space canvases: from the camera
        std::vector<int> path;
    };

    // This frame's selectables by target graphic, the buttons' press scales
    // (eased by `dt`) and the focused input fields' texts.
    void GatherSelectables(World& world, float dt);
    // The graphics to paint in painting order; adds the wipes among them to `wipes`.
    static std::vector<DrawItem> SortedItems(World& world, const Camera* camera,
                                             std::vector<const Graphic*>& wipes);
    // Places `item` on the screen, scaled with a pressed button; false when
    // a world-space one is behind the camera.
    bool Place(const DrawItem& item, const Camera* camera, glm::vec2 screenSize, Placement& at) const;
    // The clip of the masks above `graphic` (none without one); false when
    // they hide it entirely.
    static bool MaskClip(const Graphic& graphic, const Canvas& root, const Placement& at,
                         std::optional<glm::ivec4>& clip);
    // Forgets the texts not painted this frame and, now and then, destroyed buttons.
    void ForgetStale();
    void PaintImage(const Image& image, const Placement& at, glm::vec4 color, UiDrawList& out);
    void PaintRawImage(const RawImage& image, const Placement& at, glm::vec4 color, UiDrawList& out);
    void PaintText(const Text& text, const Placement& at, glm::vec4 color, UiDrawList& out);
    glm::vec4 TransitionColor(const Graphic& graphic, float dt);
    // The wipe whose cover masks `graphic`: the nearest of `wipes` above it.
    static std::optional<UiWipeMask> WipeAbove(const Graphic& graphic,
                                               const std::vector<const Graphic*>& wipes,
                                               const class Canvas& root);
    // The press scale of the nearest button at or above `go` (1 at rest).
    float PressScale(const GameObject* go, const GameObject** button) const;

    std::unordered_map<const Graphic*, class Selectable*> _selectables;  // this frame's, by target graphic
    std::unordered_map<int64_t, glm::vec4> _fadedColors;                 // per selectable, for the fade
    std::unordered_map<int64_t, float> _pressScales;  // per button, eased towards its target
    std::unordered_map<const GameObject*, float>
        _pressedObjects;  // this frame's buttons that are not at rest
    std::unordered_map<int64_t, CachedText> _texts;
    std::unordered_map<const Text*, bool> _focusedTexts;  // the texts of focused input fields show a caret
    int64_t _frame = 0;
};

}  // namespace Engine
