/*
 * Draws a list of UI quads in their order, merging neighbours into one call where it can.
 * UploadAtlases first brings the picture and glyph textures up to date; Draw then cuts each
 * command into runs of quads that share a shader build, worked out from the vertices by VariantOf.
 * Variant compiles builds on first need and keeps them. MaskDepth stands apart: it writes
 * rectangles into the depth buffer so that later depth-tested drawing fails there, using the same
 * vertex array and buffers as Draw. Init must have succeeded before the others are called.
 */
#include "engine/render/internal/GlUiPass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"

#include "engine/render/internal/Font.h"
#include "engine/render/internal/PictureAtlas.h"

namespace Engine {

namespace {

// Positions are in pixels: on an 800 x 600 screen, (400, 300) maps to (0, 0) in clip space and
// (800, 600) to (1, 1). Locations 0-5 match the pointers set in Init.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aMask;
uniform vec2 uScreen;
uniform vec2 uUvScale;  // atlas fractions of the largest atlas to fractions of this one
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vParams;
out vec4 vMask;
void main() {
    vUv = aUv * uUvScale;
    vLocal = aLocal;
    vColor = aColor;
    vParams = aParams;
    vMask = aMask;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each build keeps one FILL branch. For text, a positive params.y lowers the edge and so thickens
// the glyphs, while fwidth fits the soft edge to the scale on screen. For a pie, params.w packs
// method x 2 plus the direction, so 5 means method 2, clockwise; an amount of 0.25 over the full
// circle keeps a quarter turn. A covering wipe at p = 0.5 gives 1 at s = 0.3 and 0 at s = 0.7; an
// uncovering one gives the reverse.
const char* kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vParams;
in vec4 vMask;
uniform sampler2D uPictures;
uniform sampler2D uGlyphs;
out vec4 fragColor;
const float PI = 3.14159265;
// How much of the point `local` (0..1 across the wipe) the wipe covers at
// covered fraction p: a soft diagonal edge sweeps across; covering it enters
// from the left, uncovering it leaves to the right.
float WipeCover(float p, bool uncovering, vec2 local) {
    if (p >= 1.0) return 1.0;
    if (p <= 0.0) return 0.0;
    float s = local.x * 0.85 + local.y * 0.15;
    return uncovering ? smoothstep(1.0 - p - 0.02, 1.0 - p + 0.02, s) : 1.0 - smoothstep(p - 0.02, p + 0.02, s);
}
vec4 Shade() {
#if FILL == 1
    float d = texture(uGlyphs, vUv).r;
    float w = max(fwidth(d), 1e-4) * 0.75;
    float edge = 0.70588 - vParams.y;  // 180 / 255 is the outline
    return vec4(vColor.rgb, vColor.a * smoothstep(edge - w, edge + w, d));
#elif FILL == 5
    // A blend picture's colour comes interpolated; towards its edges it fades
    // as bilinear filtering into its transparent gutter fades it, by half a
    // pixel on each side.
    vec2 inside = clamp(min(vLocal, vParams.yz - vLocal) + 0.5, 0.0, 1.0);
    return vColor * (inside.x * inside.y);
#else
#if PLAIN
    vec4 c = vColor;  // the white cell: no texture read, the costliest part of a pixel
#else
    vec4 c = texture(uPictures, vUv) * vColor;
#endif
#if FILL == 2
    // Pie fill: the part within amount x arc of the starting edge, turning
    // about a corner (90 degrees), an edge midpoint (180) or the centre (360).
    int method = int(vParams.w + 0.5) / 2;
    bool clockwise = (int(vParams.w + 0.5) - method * 2) == 1;
    int origin = int(vParams.z + 0.5);
    vec2 centre = vec2(0.5);
    float arc = 2.0 * PI;
    float lo = 0.0;
    if (method == 0) {
        arc = 0.5 * PI;
        centre = origin == 0 ? vec2(0.0, 0.0) : origin == 1 ? vec2(0.0, 1.0) : origin == 2 ? vec2(1.0, 1.0) : vec2(1.0, 0.0);
        lo = origin == 0 ? 0.0 : origin == 1 ? -0.5 * PI : origin == 2 ? PI : 0.5 * PI;
    } else if (method == 1) {
        arc = PI;
        centre = origin == 0 ? vec2(0.5, 0.0) : origin == 1 ? vec2(0.0, 0.5) : origin == 2 ? vec2(0.5, 1.0) : vec2(1.0, 0.5);
        lo = origin == 0 ? 0.0 : origin == 1 ? -0.5 * PI : origin == 2 ? PI : 0.5 * PI;
    } else {
        arc = 2.0 * PI;
        lo = origin == 0 ? -0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? 0.5 * PI : PI;
    }
    float hi = method == 2 ? lo : lo + arc;
    vec2 d = vLocal - centre;
    float t = atan(d.y, d.x);
    float a = mod(clockwise ? hi - t : t - lo, 2.0 * PI);
    if (a > vParams.y * arc + 1e-4) discard;
#elif FILL == 3
    c.a *= WipeCover(vParams.y, vParams.z > 0.5, vLocal);
#elif FILL == 4
    float band = vLocal.x + (vLocal.y - 0.5) * 0.4 - (vParams.y * 1.6 - 0.3);
    float light = vParams.y > 0.0 ? (1.0 - smoothstep(0.0, 0.15, abs(band))) : 0.0;
    c.rgb = mix(c.rgb, vec3(1.0), light * 0.7);
#endif
    return c;
#endif
}
void main() {
    fragColor = Shade();
#if MASKED
    fragColor.a *= WipeCover(vMask.z, vMask.w > 1.5, vMask.xy);
#endif
}
)";

// Acts on the texture bound at the time. GL's default minifying filter wants mipmaps, and with
// none uploaded the texture would count as incomplete and not show its pixels.
void SetFiltering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A plain unmasked quad of an opaque colour replaces what is under it:
// drawn without blending, which would read every pixel under it to no end.
constexpr int kPlainSprite = static_cast<int>(UiFill::Sprite) | 16;
// All four corners are checked, since one translucent corner would spread across the quad by
// interpolation. Comparing with the exact build also rules out the mask bit, whose wipe lowers
// alpha in the shader.
bool IsSolid(const UiVertex* quad, int variant) {
    return variant == kPlainSprite &&
           std::all_of(quad, quad + 4, [](const UiVertex& v) { return v.color.a >= 1.0f; });
}

// The shader build that draws a quad (its four vertices): its fill, whether a
// wipe masks it, and whether it is a picture of the white cell only. A blend
// with no fading edge in it is its vertex colours alone, as a plain quad.
int VariantOf(const UiVertex* quad) {
    if (UiDrawList::IsOpaqueBlend(quad)) return kPlainSprite;
    const int fill =
        std::clamp(static_cast<int>(quad[0].params.x + 0.5f), 0, static_cast<int>(UiFill::Blend));
    const bool plain =
        fill == static_cast<int>(UiFill::Sprite) && PictureAtlas::IsWhite(quad[1].uv, quad[3].uv);
    // Bits 0-2 hold the fill, 3 the mask and 4 the plain cell: a masked quad of fill 1 gives 9.
    // Fill and mask are read from the first vertex alone, so the four must agree.
    return fill | (quad[0].mask.w > 0.5f ? 8 : 0) | (plain ? 16 : 0);
}

// The depth mask: the rectangles at the near end of the depth range.
const char* kDepthVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, -1.0, 1.0);
}
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
)";

}  // namespace

// Adds bit 5 for quads drawn without blending. Neighbouring quads of one command with equal keys
// land in one run in Draw, which applies the same two tests, so the two places must change
// together.
int GlUiPass::DrawKey(const UiVertex* quad) {
    const int variant = VariantOf(quad);
    return variant | (IsSolid(quad, variant) ? 32 : 0);
}

// Builds on first request and keeps the result, null after a failure, so `error` is written by the
// first try alone. Build 9 becomes FILL 1, MASKED 1, PLAIN 0.
GlShader* GlUiPass::Variant(int variant, std::string& error) {
    auto it = _variants.find(variant);
    if (it != _variants.end()) return it->second.get();
    const std::string defines = "#define FILL " + std::to_string(variant & 7) + "\n#define MASKED " +
                                std::to_string(variant >> 3 & 1) + "\n#define PLAIN " +
                                std::to_string(variant >> 4 & 1) + "\n";
    auto shader = std::make_unique<GlShader>();
    if (!shader->Build("UI " + std::to_string(variant), (defines + kVertex).c_str(),
                       (defines + kFragment).c_str(), error))
        shader.reset();
    return _variants.emplace(variant, std::move(shader)).first->second.get();
}

GlUiPass::~GlUiPass() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vertices) glDeleteBuffers(1, &_vertices);
    if (_indices) glDeleteBuffers(1, &_indices);
    if (_pictures) glDeleteTextures(1, &_pictures);
    if (_glyphs) glDeleteTextures(1, &_glyphs);
    if (_clearFramebuffer) glDeleteFramebuffers(1, &_clearFramebuffer);
}

bool GlUiPass::Init(std::string& error) {
    // Pictures and text now, so a shader that does not build is known at
    // once; the rarer fills when first drawn.
    if (!Variant(static_cast<int>(UiFill::Sprite), error) ||
        !Variant(static_cast<int>(UiFill::Text), error) ||
        !_depthMask.Build("UI depth mask", kDepthVertex, kDepthFragment, error))
        return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    // Bound before the buffers, so the vertex array remembers the index buffer and the six
    // attribute pointers; Draw and MaskDepth then only refill the buffers.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, params)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, mask)));
    glBindVertexArray(0);

    // Both textures are sized at the first upload: the atlases grow.
    glGenTextures(1, &_pictures);
    glGenTextures(1, &_glyphs);
    glBindTexture(GL_TEXTURE_2D, _glyphs);
    SetFiltering();
    // A size of zero differs from that of a real atlas, so the first UploadAtlases takes the
    // growth branches and allocates the storage.
    _picturesSize = glm::ivec2(0);
    _glyphsHeight = 0;
    // This texture starts empty: every picture made for an older one is made again.
    PictureAtlas::Get().Reset();
    if (Font* font = Font::Default()) font->MarkAllDirty();
    return true;
}

// To be run before Draw, which derives its uv scales from the sizes recorded here. Growth is
// handled first, then a new generation, then the single cells, so that fresh pixels land in the
// final texture and are not wiped by a clear. The caller's framebuffer is put back, but the
// scissor test may be left off. `font` may be null.
void GlUiPass::UploadAtlases(Font* font) {
    // Glyph rows are one byte a texel, so GL's default of rows padded to four bytes would skew
    // widths that are not multiples of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    PictureAtlas& atlas = PictureAtlas::Get();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!_clearFramebuffer) glGenFramebuffers(1, &_clearFramebuffer);
    auto clear = [&](GLuint texture) {
        glBindFramebuffer(GL_FRAMEBUFFER, _clearFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // glClear is confined to the scissor box, which may be left over from earlier drawing.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    if (atlas.size() != _picturesSize) {
        // The atlas grew: a larger texture, transparent, with the old one
        // copied into its top-left corner where the cells still are.
        GLuint grown = 0;
        glGenTextures(1, &grown);
        glBindTexture(GL_TEXTURE_2D, grown);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.size().x, atlas.size().y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        SetFiltering();
        clear(grown);
        // The old content is copied only while its generation holds; otherwise the grown texture
        // stays transparent, as a new generation must start.
        if (atlas.generation() == _picturesGeneration) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _pictures, 0);
            glBindTexture(GL_TEXTURE_2D, grown);
            // Copies from the framebuffer, which now has the old texture attached, into the bound
            // grown one. Both start at (0, 0), so cells keep their pixel positions and only the uv
            // scale changes.
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, _picturesSize.x, _picturesSize.y);
        }
        glDeleteTextures(1, &_pictures);
        _pictures = grown;
        _picturesSize = atlas.size();
        _picturesGeneration = atlas.generation();
    }
    if (atlas.generation() != _picturesGeneration) {
        // A new or flushed atlas starts transparent: its cells lie where older
        // pictures were, and what is left in their gutters would show as lines
        // along the new pictures' edges. Cleared on the GPU, so no picture of
        // the whole atlas is ever made on the CPU.
        clear(_pictures);
        _picturesGeneration = atlas.generation();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    auto uploads = atlas.TakeUploads();
    if (!uploads.empty()) {
        glBindTexture(GL_TEXTURE_2D, _pictures);
        for (const auto& u : uploads)
            glTexSubImage2D(GL_TEXTURE_2D, 0, u.cell.x, u.cell.y, u.cell.z, u.cell.w, GL_RGBA,
                            GL_UNSIGNED_BYTE, u.rgba.data());
    }
    if (font && font->atlasHeight() != _glyphsHeight) {
        // The font's atlas grew: a texture of its new height, all of it copied.
        _glyphsHeight = font->atlasHeight();
        glBindTexture(GL_TEXTURE_2D, _glyphs);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, _glyphsHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font->atlasPixels().data());
        font->ClearDirty();
    }
    if (font && font->IsDirty()) {
        // Both ends are included: rows 10 to 14 make 14 - 10 + 1 = 5 rows, read from byte 10 *
        // kAtlasSize of the pixels.
        const glm::ivec2 rows = font->dirtyRows();
        glBindTexture(GL_TEXTURE_2D, _glyphs);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.x, Font::kAtlasSize, rows.y - rows.x + 1, GL_RED,
                        GL_UNSIGNED_BYTE,
                        font->atlasPixels().data() + static_cast<size_t>(rows.x) * Font::kAtlasSize);
        font->ClearDirty();
    }
    if (font) font->ReleaseFilePages();
}

// Each rectangle is two opposite corners, (x0, y0, x1, y1), in pixels. With them at the near end
// of the depth range, anything drawn afterwards with GL_LEQUAL fails there unless it lies at the
// near plane itself. An empty list returns with the GL state untouched.
void GlUiPass::MaskDepth(const std::vector<glm::vec4>& rects, glm::ivec2 screen) {
    if (rects.empty()) return;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    for (const glm::vec4& r : rects) {
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (const glm::vec2 p :
             {glm::vec2(r.x, r.y), glm::vec2(r.x, r.w), glm::vec2(r.z, r.w), glm::vec2(r.z, r.y)}) {
            UiVertex v;
            v.position = p;
            vertices.push_back(v);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    _depthMask.Use();
    _depthMask.Set("uScreen", glm::vec2(screen));
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Passing always lets the rectangles overwrite any depth already there. The test itself must
    // stay enabled, since GL writes no depth while it is off.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

// Expects UploadAtlases to have run for the list's pictures and glyphs. `origin` shifts only the
// scissor rectangles; the vertices rely on the viewport the caller has set. An empty list leaves
// the GL state as it was.
void GlUiPass::Draw(const UiDrawList& list, glm::ivec2 screen, RenderStats& stats, glm::ivec2 origin) {
    if (list.indices().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target gathers coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.25 + 0.25 = 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _pictures);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _glyphs);
    // Unit 0 is made active again, as UploadAtlases binds its textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    // Three fill bits, the mask and the plain bit give at most 31, so 32 bits suffice. It starts
    // at zero in each call because the screen and atlas sizes may have changed.
    uint32_t ready = 0;  // the builds given this frame's uniforms, a bit each
    int current = -1;
    bool blendOff = false;
    const std::vector<UiVertex>& vertices = list.vertices();
    for (const UiDrawCommand& c : list.commands()) {
        if (c.indexCount == 0) continue;
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes with an error and keeps the old box, so an inverted
            // clip is turned into an empty one.
            glScissor(origin.x + c.clip->x, origin.y + c.clip->y, std::max(c.clip->z, 0),
                      std::max(c.clip->w, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // One call per run of quads of one build, in the list's order (each
        // quad is four vertices and six indices).
        const uint32_t end = c.firstIndex + c.indexCount;
        for (uint32_t first = c.firstIndex; first < end;) {
            // Six indices and four vertices a quad: index 18 belongs to quad 3, whose vertices
            // start at 12. This holds only while the list lays out its quads in order and commands
            // begin on a multiple of six.
            const int variant = VariantOf(&vertices[first / 6 * 4]);
            const bool solid = IsSolid(&vertices[first / 6 * 4], variant);
            uint32_t last = first + 6;
            while (last < end && VariantOf(&vertices[last / 6 * 4]) == variant &&
                   IsSolid(&vertices[last / 6 * 4], variant) == solid)
                last += 6;
            if (solid != blendOff) {
                solid ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
                blendOff = solid;
            }
            std::string error;
            GlShader* shader = Variant(variant, error);
            // Only the first attempt fills `error`, so a broken build is reported once and its
            // quads are passed over from then on.
            if (!error.empty()) Log::Error("UI shader: " + error);
            if (shader && variant != current) {
                shader->Use();
                current = variant;
                if (!(ready & 1u << variant)) {
                    ready |= 1u << variant;
                    shader->Set("uScreen", glm::vec2(screen));
                    const bool text = (variant & 7) == static_cast<int>(UiFill::Text);
                    // The uvs are fractions of the full-size atlas: with the texture at half that
                    // height, the scale is 2 and a v of 0.25 reads at 0.5. The max keeps a size of
                    // 0 from dividing by zero.
                    shader->Set("uUvScale", text ? glm::vec2(1.0f, static_cast<float>(Font::kAtlasSize) /
                                                                       std::max(_glyphsHeight, 1))
                                                 : static_cast<float>(PictureAtlas::kSize) /
                                                       glm::vec2(glm::max(_picturesSize, 1)));
                    shader->Set("uPictures", 0);
                    shader->Set("uGlyphs", 1);
                }
            }
            if (shader) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last - first), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
                ++stats.drawCalls;
            }
            first = last;
        }
    }
    stats.uiQuads += list.quadCount();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace Engine
