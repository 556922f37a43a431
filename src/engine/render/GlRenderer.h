#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace Engine {

// The renderer of the window: the scene through the main camera, then the UI.
// Needs a current OpenGL 3.3 core (or ES 3.0) context. Its passes and GL
// objects stay inside the engine (render/internal/GlRendererImpl.h).
class GlRenderer : public Renderer {
public:
    // nullptr, with `error` naming what failed, when the context cannot run
    // the shaders.
    static std::unique_ptr<GlRenderer> Create(std::string& error);

    // Draws the game into a frame of the window that starts at `origin`
    // (pixels from the lower left) and paints the rest of the window's
    // `windowSize` black: the letterbox around a portrait game.
    virtual void SetFrame(glm::ivec2 origin, glm::ivec2 windowSize) = 0;
};

}  // namespace Engine
