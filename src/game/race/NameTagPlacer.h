#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace Engine {
class RectTransform;
}

// Keeps a racer's name tag on the screen whatever its shape. Every frame,
// after the camera has moved, the tag goes back to its place above the racer
// and then slides along the camera's axes just far enough to lie inside the
// screen, above the HUD's bottom buttons and below its top bar. A racer
// close under the camera or behind it shows no tag; a far one's tag grows
// to stay readable. While no window shows the frames, tags stay where they
// were built.
class NameTagPlacer : public Engine::Component {
public:
    // Screen pixels kept free at the screen's edges, as a fraction of its width.
    static constexpr float EDGE_MARGIN = 0.02f;
    // A tag wider than this fraction of the screen belongs to a racer
    // falling behind under the camera (the player runs about 6 units ahead
    // of it, its tag a third of the screen wide): it is hidden rather than
    // left to cover the screen.
    static constexpr float MAX_WIDTH = 0.45f;
    // World units from the camera below which a racer shows no tag either.
    static constexpr float MIN_DEPTH = 3.5f;
    // However far its racer, a tag is drawn at least this tall, as a
    // fraction of the screen's height (about 29 px on a 960 px screen, its
    // name's letters about 18 px): it grows about its centre.
    static constexpr float MIN_HEIGHT = 0.03f;
    // World units kept between the top of the racer's form and its tag.
    static constexpr float TOP_GAP = 0.12f;

    // HUD rectangles the tag stays above (the bottom rows of buttons),
    // below (the top bar), and beside, towards the middle (the columns of
    // menu buttons at the screen's sides). Hidden ones do not count.
    std::vector<Engine::Ref<Engine::RectTransform>> _floors;
    std::vector<Engine::Ref<Engine::RectTransform>> _ceilings;
    std::vector<Engine::Ref<Engine::RectTransform>> _sides;

    // Where the tag may lie on a screen of `screen` pixels with the HUD as it is now.
    Engine::Rect SafeArea(glm::vec2 screen) const;
    // The tag's drawn parts (its active children) in screen pixels; false
    // when it is not in front of the camera.
    bool ScreenBounds(Engine::Rect* bounds) const;

    void Awake() override;
    void LateUpdate() override;

private:
    // Height of the racer's visible top (its meshes, pointer included) above
    // its feet, in world units.
    float RacerTop() const;
    // Screen pixels the tag must move to lie where it may.
    glm::vec2 NeededShift(const Engine::Rect& bounds, glm::vec2 screen) const;

    glm::vec3 _home{0.0f};  // the authored local position above the racer
    glm::vec3 _homeScale{1.0f};
};
