#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class Camera;
class GameObject;
class World;

// Counters of the last drawn frame.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int culled = 0;
    int uiQuads = 0;
    double sceneMilliseconds = 0.0;  // CPU time spent issuing the scene
    double uiMilliseconds = 0.0;
};

// Pixels read back from the drawn frame: RGBA, 8 bits each, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    glm::u8vec4 At(int x, int y) const;  // x from the left, y from the top
};

// Draws the world's scene through its main camera, then its UI canvases.
// The app holds one: the GL renderer in a window, the null renderer headless.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws one frame into the current surface of `size` pixels.
    virtual void Render(World& world, glm::ivec2 size) = 0;
    // A line of text drawn over everything (the frame-time overlay); empty: none.
    virtual void SetOverlayText(std::string text) { _overlay = std::move(text); }
    // Reads the last drawn frame; false when there are no pixels to read.
    virtual bool ReadPixels(PixelImage& out) = 0;
    // Draws `roots` and their children through `camera` into a cell of the
    // picture atlas (x, y from the top, width, height in pixels), on a
    // transparent background; with `fill`, every pixel they cover takes that
    // colour (a silhouette). False when this renderer has no pixels.
    virtual bool RenderToAtlas(const glm::ivec4& /*cell*/, const Camera& /*camera*/,
                               const std::vector<GameObject*>& /*roots*/,
                               const std::optional<glm::vec4>& /*fill*/ = std::nullopt) {
        return false;
    }
    const RenderStats& stats() const { return _stats; }

protected:
    RenderStats _stats;
    std::string _overlay;
};

// The renderer of headless runs: draws nothing and has no pixels.
class NullRenderer final : public Renderer {
public:
    void Render(World&, glm::ivec2) override { _stats = {}; }
    bool ReadPixels(PixelImage&) override { return false; }
};

// Writes an image as a PNG file; false (with an error logged naming the file)
// when it cannot be written.
bool WritePng(const PixelImage& image, const std::string& path);

}  // namespace Engine
