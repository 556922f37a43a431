/*
 * Draws a frame with OpenGL: the 3D scene of the main camera, then the UI on top. The UI is
 * painted into a draw list first, so that the areas its opaque parts cover can be left out of the
 * scene, and is sent to the GPU last. Size and letterbox origin are kept between calls, because
 * RenderToAtlas restores the viewport from them and ReadPixels takes its area from the sizes.
 * RenderToAtlas renders objects into a picture atlas cell through a framebuffer of its own.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/internal/Font.h"
#include "engine/render/internal/GlRendererImpl.h"
#include "engine/render/internal/PictureAtlas.h"
#include "engine/render/internal/TextLayout.h"

namespace Engine {

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    auto renderer = std::make_unique<GlRendererImpl>();
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

// The UI pass is not initialised when the scene fails, so `error` keeps the first reason.
bool GlRendererImpl::Init(std::string& error) { return _scene.Init(error) && _uiPass.Init(error); }

// These exist only once RenderToAtlas has run. Deleting them needs the GL context to be current
// still.
GlRendererImpl::~GlRendererImpl() {
    if (_atlasFramebuffer) glDeleteFramebuffers(1, &_atlasFramebuffer);
    if (_atlasDepth) glDeleteRenderbuffers(1, &_atlasDepth);
    if (_atlasColor) glDeleteRenderbuffers(1, &_atlasColor);
}

void GlRendererImpl::SetFrame(glm::ivec2 origin, glm::ivec2 windowSize) {
    _origin = origin;
    _windowSize = windowSize;
}

void GlRendererImpl::Render(World& world, glm::ivec2 size) {
    _stats = {};
    _size = size;
    const double start = _clock.Now();
    SpriteAtlas::BeginFrame();
    glDepthMask(GL_TRUE);
    // True when the view does not fill the window. A 1280x720 view at (0, 40) in a 1280x800 window
    // leaves bars of 40 pixels, which are cleared to black first.
    const bool letterboxed = _origin != glm::ivec2(0) || glm::any(glm::greaterThan(_windowSize, size));
    if (letterboxed) {
        glViewport(0, 0, _windowSize.x, _windowSize.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // glClear ignores the viewport; without the scissor the background colour would also fill
        // the bars.
        glEnable(GL_SCISSOR_TEST);
        glScissor(_origin.x, _origin.y, size.x, size.y);
    }
    glViewport(_origin.x, _origin.y, size.x, size.y);
    Camera* camera = Camera::main();
    const glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (letterboxed) glDisable(GL_SCISSOR_TEST);

    // The UI first, on the CPU: what its opaque parts cover, the scene
    // need not draw (nothing at all under a full-screen one).
    _ui.Clear();
    _painter.Paint(world, size, camera, _ui);
    // Added after the game's UI, so it lies on top, and before the steps below, so they process it
    // too.
    AddOverlay(size);
    _ui.FlattenPlain(
        [](glm::vec2 uvMin, glm::vec2 uvMax) { return PictureAtlas::Get().PlainColor(uvMin, uvMax); });
    _ui.SplitPlainParts(
        [](glm::vec2 uvMin, glm::vec2 uvMax) { return PictureAtlas::Get().LargestPlainPart(uvMin, uvMax); });
    _ui.FlattenBlends(
        [](glm::vec2 uvMin, glm::vec2 uvMax) { return PictureAtlas::Get().BlendOf(uvMin, uvMax); });
    _ui.ComposeBlends();
    const std::vector<glm::vec4> covered = _ui.HideCovered(
        [](glm::vec2 uvMin, glm::vec2 uvMax) { return PictureAtlas::Get().IsOpaque(uvMin, uvMax); },
        glm::vec2(size));
    _ui.GatherRuns(GlUiPass::DrawKey);
    // One rectangle must cover the whole view by itself; several that only do so together do not
    // count, and the scene is still drawn.
    const bool hidden = std::any_of(covered.begin(), covered.end(), [&](const glm::vec4& r) {
        return r.x <= 0.0f && r.y <= 0.0f && r.z >= static_cast<float>(size.x) &&
               r.w >= static_cast<float>(size.y);
    });
    const double sceneStart = _clock.Now();
    if (camera && !hidden) {
        // The height is raised to at least 1 to avoid a division by zero in a view without height.
        _queue.Build(world, *camera, static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1)),
                     static_cast<float>(size.y), covered);
        _stats.culled = _queue.culledCount();
        // Runs before the scene is drawn, so that the covered areas are already in the depth
        // buffer.
        _uiPass.MaskDepth(covered, size);
        _scene.Draw(_queue, _stats);
    }
    const double sceneEnd = _clock.Now();
    _stats.sceneMilliseconds = (sceneEnd - sceneStart) * 1000.0;

    _uiPass.UploadAtlases(Font::Default());
    _uiPass.Draw(_ui, size, _stats, _origin);
    // Adds the UI work before the scene to the drawing after it. With start 0, scene from 2 to 7
    // and now 8 ms, the UI took 1 + 2 = 3 ms and the scene 5.
    _stats.uiMilliseconds = (_clock.Now() - sceneEnd + sceneStart - start) * 1000.0;
}

// Renders `roots` into `cell`, whose x and y are the place in the atlas and z and w the size. With
// `fill`, the drawn pixels get that one colour and keep their own alpha. Returns false when the
// framebuffer cannot be completed.
bool GlRendererImpl::RenderToAtlas(const glm::ivec4& cell, const Camera& camera,
                                   const std::vector<GameObject*>& roots,
                                   const std::optional<glm::vec4>& fill) {
    // The picture is drawn in a framebuffer of its own size (grown to the
    // largest asked for) and copied into its cell: a depth buffer as large
    // as the atlas would cost as much memory as the atlas.
    if (!_atlasFramebuffer) {
        glGenFramebuffers(1, &_atlasFramebuffer);
        glGenRenderbuffers(1, &_atlasColor);
        glGenRenderbuffers(1, &_atlasDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _atlasFramebuffer);
    if (cell.z > _atlasFrameSize.x || cell.w > _atlasFrameSize.y) {
        // Each axis grows separately and never shrinks: 128x64 followed by 64x128 ends at 128x128.
        _atlasFrameSize = glm::max(_atlasFrameSize, glm::ivec2(cell.z, cell.w));
        glBindRenderbuffer(GL_RENDERBUFFER, _atlasColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _atlasFrameSize.x, _atlasFrameSize.y);
        glBindRenderbuffer(GL_RENDERBUFFER, _atlasDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _atlasFrameSize.x, _atlasFrameSize.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _atlasColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _atlasDepth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    // Queued pictures first, so this cell's neighbours are in place.
    _uiPass.UploadAtlases(nullptr);
    // Bound again, so the drawing does not depend on what the upload left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, _atlasFramebuffer);
    glViewport(0, 0, cell.z, cell.w);
    glEnable(GL_SCISSOR_TEST);
    // The framebuffer may be larger than the cell, so only the cell's part is cleared. Alpha
    // starts at 0, which later tells untouched pixels from drawn ones.
    glScissor(0, 0, cell.z, cell.w);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    RenderQueue queue;
    queue.Build(roots, camera, static_cast<float>(cell.z) / static_cast<float>(cell.w));
    // Separate counters keep this picture out of the frame's statistics.
    RenderStats stats;
    _scene.Draw(queue, stats, true);
    glBindTexture(GL_TEXTURE_2D, _uiPass.pictureTexture());
    if (fill) {
        // Filled on the CPU rather than by a shader of its own: the software
        // driver keeps every shader build, and every framebuffer and state it
        // was drawn in, compiled in memory.
        std::vector<uint8_t> rgba(static_cast<size_t>(cell.z) * static_cast<size_t>(cell.w) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, cell.z, cell.w, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // A channel of 0.2 becomes 51. The alpha of `fill` is not used.
        const glm::vec4 level = glm::round(glm::clamp(*fill, 0.0f, 1.0f) * 255.0f);
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i + 3] > 0)
                for (int c = 0; c < 3; ++c) rgba[i + static_cast<size_t>(c)] = static_cast<uint8_t>(level[c]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, cell.z, cell.w, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data());
    } else {
        // Copies from the framebuffer that is still bound, so it must come before the unbinding
        // below.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, 0, 0, cell.z, cell.w);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(_origin.x, _origin.y, _size.x, _size.y);
    return true;
}

void GlRendererImpl::AddOverlay(glm::ivec2 size) {
    Font* font = Font::Default();
    if (_overlay.empty() || !font) return;
    TextLayoutOptions options;
    // A 1080 high view gives 22.5; a 480 high one would give 10 and is raised to 14.
    options.fontSize = std::max(14.0f, size.y / 48.0f);
    options.alignment = {0.0f, 0.0f};
    options.wrap = false;
    options.truncate = false;
    const glm::vec2 rect(size.x, options.fontSize * 1.3f);
    const TextLayoutResult layout = LayoutText(*font, _overlay, rect, options);
    const float margin = options.fontSize * 0.4f;
    const glm::vec2 box(layout.extent.x + 2.0f * margin, rect.y + margin);
    const glm::vec2 top(0.0f, static_cast<float>(size.y));
    const glm::vec4 white = PictureAtlas::WhiteUvRect();
    // Drops the clip set by whatever was painted last, which could cut the overlay off.
    _ui.SetClip(std::nullopt);
    _ui.AddRect(top - glm::vec2(0.0f, box.y), top + glm::vec2(box.x, 0.0f), glm::vec2(white),
                glm::vec2(white) + glm::vec2(white.z, white.w), {0.0f, 0.0f, 0.0f, 0.6f});
    const glm::vec2 lowerLeft = top + glm::vec2(margin, -box.y + margin * 0.5f);
    _ui.AddText(
        layout, rect,
        {lowerLeft, lowerLeft + glm::vec2(0, rect.y), lowerLeft + rect, lowerLeft + glm::vec2(rect.x, 0)},
        {1.0f, 1.0f, 0.6f, 1.0f});
}

bool GlRendererImpl::ReadPixels(PixelImage& out) {
    // The whole window, letterbox included.
    const glm::ivec2 area = glm::max(_size, _windowSize);
    // Both sizes are empty before the first frame, and there is nothing to read.
    if (area.x <= 0 || area.y <= 0) return false;
    out.width = area.x;
    out.height = area.y;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(out.width) * out.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.rgba.resize(bottomUp.size());
    // GL delivers the bottom row first and the image wants the top one first: with 3 rows, output
    // row 0 is copied from row 2.
    const size_t row = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::copy_n(bottomUp.data() + (out.height - 1 - y) * row, row, out.rgba.data() + y * row);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
    return true;
}

}  // namespace Engine
