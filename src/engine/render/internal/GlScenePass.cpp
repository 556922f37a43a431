/*
 * Turns a queue of batches into instanced OpenGL draws. Draw queues opaque batches, outlines,
 * shadow decals, see-through batches and particles in that order; AddLit and Add copy their
 * instances into one frame-wide list and record a draw for each run that shares a shader build.
 * The list is uploaded once, and DrawRange then issues each group under the state it needs. Select
 * makes builds current, compiling them on first use, and Upload keeps a GL copy of each mesh, so
 * both caches outlive the frame. Init must have succeeded before Draw.
 */
#include "engine/render/internal/GlScenePass.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

namespace {

// Modes of the scene shader.
constexpr int kModeLit = 0;
constexpr int kModeShadow = 1;
constexpr int kModeParticle = 2;
constexpr int kModeOutline = 3;
constexpr int kPatterns = 8;  // surface patterns 1..8 (0: none)

// A build of the shader: the mode, and for lit meshes the look (0 lit,
// 1 unlit, 2 cel), the surface pattern and whether it has moving water.
// Sorted by it, solid draws go by pattern and water after the looks.
constexpr int VariantOf(int mode, int look = 0, int pattern = 0, bool wave = false) {
    // Mode takes bits 0-1, look 3-4, pattern 5-8 and water bit 9; bits 2 and 10 stay free for
    // kMorph and kFaceted, which Add sets. Lit, look 0, pattern 3 with water packs to 96 + 512 =
    // 608. Inputs are not masked, so a value too wide for its field would spill into the next.
    return mode | look << 3 | pattern << 5 | (wave ? 1 << 9 : 0);
}
// The fields of a build, as VariantOf packs them.
constexpr int ModeOf(int variant) { return variant & 3; }
constexpr int LookOf(int variant) { return variant >> 3 & 3; }
constexpr int PatternOf(int variant) { return variant >> 5 & 15; }
constexpr int WaveOf(int variant) { return variant >> 9 & 1; }
// The bit of the builds that read a morph target: the meshes without one
// (most) fetch and blend no morph deltas, and their vertices are half the size.
constexpr int kMorph = 1 << 2;
// The bit of the ground's builds (a surface pattern or water, plain lit) for
// faceted meshes: a face has one normal, so its light is worked out per
// vertex, the same at its three corners, instead of for each of its many
// pixels. Props keep the one plain build: their few pixels would not pay for
// another build the software driver keeps compiled.
constexpr int kFaceted = 1 << 10;

bool IsGround(int variant) {
    const bool patternOrWater = PatternOf(variant) != 0 || WaveOf(variant) != 0;
    return ModeOf(variant) == kModeLit && LookOf(variant) == 0 && patternOrWater;
}

// The shader build one instance asks for: params.z holds the look and params.w the pattern as
// floats, rounded by adding a half and cut into range, and a params.x above zero asks for water. A
// z of 0, w of 3 and x of 0.2 give 608. AddLit splits batches by comparing these values.
int LitVariant(const DrawInstance& d) {
    const int look = std::clamp(static_cast<int>(d.params.z + 0.5f), 0, 2);
    if (look == 2) return VariantOf(kModeLit, look);  // the cel look has no pattern or water
    return VariantOf(kModeLit, look, std::clamp(static_cast<int>(d.params.w + 0.5f), 0, kPatterns),
                     d.params.x > 0.0f);
}

// Compiled after the #define lines from Variant, so the #if branches are settled at build time.
// Locations 0-3 advance per vertex and 4-9 per instance; Upload and DrawRange must use the same
// numbers. For the normal, a model scaled by 2 along x has s2.x = 4, so n.x is divided by 4 and
// then doubled by m, leaving the half that the inverse transpose would give; the 1e-8 floor avoids
// dividing by zero on a flattened axis.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#if MORPH
layout(location = 2) in vec3 aMorphPosition;
layout(location = 3) in vec3 aMorphNormal;
#endif
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aParams;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vWorld;
#if FACETED
flat out vec3 vNormal;
flat out vec3 vLight;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#else
out vec3 vNormal;
#endif
// An instance's own: the same at every corner, so not interpolated.
flat out vec4 vColor;
flat out vec4 vParams;
out vec2 vLocal;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#if MORPH
    vec3 p = aPosition + aMorphPosition * aParams.y;
    vec3 n = aNormal + aMorphNormal * aParams.y;
#else
    vec3 p = aPosition;
    vec3 n = aNormal;
#endif
#if MODE == 2
    // A particle: the centre and size come from the model's translation
    // and x scale; the square always faces the camera.
    vec4 world = vec4(aModel3.xyz + (uCameraRight * p.x + uCameraUp * p.y) * aModel0.x, 1.0);
    vNormal = cross(uCameraRight, uCameraUp);
    vLocal = p.xy;
#else
    vec4 world = model * vec4(p, 1.0);
    // The inverse transpose of rotation x scale, without a per-vertex
    // inverse: divide by the squared axis scales, then rotate.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (n / max(s2, vec3(1e-8)));
    vLocal = p.xz;
#if FACETED
    vNormal = normalize(vNormal);
    vLight = uAmbient + uLightColor * max(dot(vNormal, -uLightDirection), 0.0);
#endif
#if MODE == 3
    // The ink line of a cel-shaded mesh: its back faces pushed out along
    // the normals by the outline width (params.x), drawn behind the mesh.
    world.xyz += normalize(vNormal) * aParams.x;
#endif
#endif
    vWorld = world.xyz;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * world;
}
)";

// Fog grows linearly with distance: with a range of 10 to 50, a pixel 30 away is mixed half and
// half. Look 1 skips both light and fog; look 0 applies light first and fog last, so shading does
// not darken the fog. Water strength is params.x times 4, capped at 1: 0.1 gives 0.4, and 0.25 or
// more gives full swells. Shadows and particles are cut off beyond local radius 0.5.
const char* kFragment = R"(
in vec3 vWorld;
#if FACETED
flat in vec3 vNormal;  // the face's, of unit length
flat in vec3 vLight;
#else
in vec3 vNormal;
#endif
flat in vec4 vColor;
flat in vec4 vParams;
in vec2 vLocal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform float uTime;
out vec4 fragColor;

// Procedural surface patterns (the material's "_Pattern"), so a surface reads
// by its texture as well as its hue: lawn stripes, snow speckles, sand
// ripples, wood grain, climbing holds, cracked rock, ramp chevrons, tiles.
// They are drawn on the plane the face lies in, in world units.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
// Distance to the nearest and second-nearest scattered point of a unit grid.
vec2 Cells(vec2 p) {
    vec2 i = floor(p);
    vec2 d = vec2(8.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            vec2 cell = i + vec2(float(x), float(y));
            vec2 point = cell + vec2(Hash(cell), Hash(cell + 17.0)) * 0.8 + 0.1;
            float e = length(p - point);
            if (e < d.x) d = vec2(e, d.x);
            else if (e < d.y) d.y = e;
        }
    return d;
}
vec3 SurfacePattern(vec3 c, vec3 w, vec3 n) {
    vec3 a = abs(n);
    bool top = a.y >= max(a.x, a.z);
    vec2 uv = top ? w.xz : (a.x > a.z ? w.zy : w.xy);
#if PATTERN == 1  // lawn: mown bands across the track, soft tufts
        float band = step(0.5, fract(w.z / 3.0));
        return c * (0.93 + 0.09 * band + 0.08 * (Noise(uv * 3.0) - 0.5));
#elif PATTERN == 2  // snow: drifts, bright sparkles and blue-grey flecks
        vec2 g = uv * 5.0;
        vec2 cell = floor(g);
        vec2 f = fract(g) - vec2(Hash(cell), Hash(cell + 7.0)) * 0.6 - 0.2;
        float fleck = 1.0 - smoothstep(0.09, 0.15, length(f));
        float kind = Hash(cell + 3.0);
        vec3 s = c * (0.9 + 0.16 * Noise(uv * 0.7));
        if (kind < 0.45) s = mix(s, vec3(0.55, 0.66, 0.82), fleck * 0.8);
        else s = mix(s, vec3(1.0), fleck);
        return s;
#elif PATTERN == 3  // sand: wind ripples across the track, fine grains
        float ripple = sin((w.z + 0.35 * sin(w.x * 1.3)) * 6.0);
        return c * (0.9 + 0.12 * ripple + 0.08 * (Hash(floor(uv * 40.0)) - 0.5));
#elif PATTERN == 4  // wood: planks across the track with seams and grain
        float z = top ? w.z : uv.y;
        float plank = floor(z * 2.0);
        float along = top ? w.x : uv.x;
        float grain = Noise(vec2(along * 0.7 + Hash(vec2(plank)) * 9.0, fract(z * 2.0) * 6.0 + plank * 5.0));
        float seam = smoothstep(0.04, 0.09, fract(z * 2.0)) * smoothstep(0.04, 0.09, 1.0 - fract(z * 2.0));
        return c * (0.82 + 0.25 * grain) * (0.55 + 0.45 * seam) * (0.92 + 0.16 * Hash(vec2(plank, 1.0)));
#elif PATTERN == 5  // climbing wall: panels studded with holds
        vec2 g = uv * 2.0;
        vec2 cell = floor(g);
        vec2 f = fract(g) - 0.5 - (vec2(Hash(cell), Hash(cell + 5.0)) - 0.5) * 0.5;
        float hold = 1.0 - smoothstep(0.12, 0.16, length(f));
        float edge = min(min(fract(uv.x), 1.0 - fract(uv.x)), min(fract(uv.y), 1.0 - fract(uv.y)));
        vec3 s = c * (0.75 + 0.25 * smoothstep(0.0, 0.04, edge));
        vec3 holdColor = Hash(cell + 9.0) < 0.5 ? vec3(1.0, 0.85, 0.2) : vec3(0.95, 0.35, 0.65);
        return mix(s, holdColor, hold);
#elif PATTERN == 6  // rock: cracked slabs with strata
        vec2 d = Cells(uv * 1.4);
        float crack = smoothstep(0.02, 0.09, d.y - d.x);
        float strata = 0.9 + 0.1 * sin(w.y * 9.0 + Noise(uv * 2.0) * 3.0);
        return c * (0.72 + 0.35 * Noise(uv * 4.0)) * strata * (0.35 + 0.65 * crack);
#elif PATTERN == 7  // ramp: chevrons pointing up the slope
        float chevron = fract(w.z * 0.6 - abs(w.x) * 0.45);
        return c * (chevron < 0.5 ? 1.12 : 0.82);
#elif PATTERN == 8  // tiles: square paving with grout
        vec2 t = fract(uv * 0.8);
        float grout = smoothstep(0.0, 0.05, min(min(t.x, 1.0 - t.x), min(t.y, 1.0 - t.y)));
        return c * (0.7 + 0.3 * grout) * (0.95 + 0.1 * Hash(floor(uv * 0.8)));
#else
    return c;
#endif
}

void main() {
#if MODE == 1 || MODE == 2
    // Soft disc: full inside half the radius, fading to the rim.
    float d = length(vLocal) * 2.0;
    if (d > 1.0) discard;
    float a = vColor.a * (1.0 - smoothstep(MODE == 1 ? 0.35 : 0.55, 1.0, d));
    fragColor = vec4(MODE == 1 ? vec3(0.0) : vColor.rgb, a);
#else
#if FACETED
    vec3 n = vNormal;
#else
    vec3 n = normalize(vNormal);
#endif
    vec3 c = vColor.rgb;
    // One distance to the camera for the fog and the rim's view direction.
    vec3 toCamera = uCameraPosition - vWorld;
    float distance2 = dot(toCamera, toCamera);
    float fog = clamp((sqrt(distance2) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
#if MODE == 3
    fragColor = vec4(mix(c * 0.22, uFogColor, fog), 1.0);
#elif LOOK == 2
    // Cel shading: a lit and a shaded tone with a soft step between,
    // and a pale rim against the background.
    float diffuse = dot(n, -uLightDirection);
    float band = smoothstep(0.05, 0.16, diffuse);
    vec3 toon = c * (uAmbient * 0.9 + uLightColor * mix(0.32, 0.92, band));
    vec3 view = toCamera * inversesqrt(distance2);
    float rim = smoothstep(0.72, 0.9, 1.0 - max(dot(n, view), 0.0)) * 0.18;
    fragColor = vec4(mix(toon + vec3(rim), uFogColor, fog), vColor.a);
#else
    c = SurfacePattern(c, vWorld, n);
#if WAVE
    if (vParams.x > 0.0) {
        // Moving water: drifting swells shade the surface.
        float w = sin(vWorld.x * 1.7 + uTime * 2.1) * sin(vWorld.z * 1.1 - uTime * 2.7);
        float sparkle = smoothstep(0.7, 1.0, sin(vWorld.x * 3.1 - vWorld.z * 2.3 + uTime * 3.4));
        c *= 0.9 + 0.12 * w * min(vParams.x * 4.0, 1.0);
        c += vec3(0.18) * sparkle * min(vParams.x * 4.0, 1.0);
    }
#endif
#if LOOK == 0
#if FACETED
    c = c * vLight;
#else
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    c = c * (uAmbient + uLightColor * diffuse);
#endif
    c = mix(c, uFogColor, fog);
#endif
    fragColor = vec4(c, vColor.a);
#endif
#endif
}
)";

}  // namespace

GlScenePass::~GlScenePass() {
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
}

// Looks a build up by its number and compiles it on first request. A failed build is stored as
// null too, so it is tried once and `error` is filled only by that first call; later calls return
// null with `error` untouched.
GlShader* GlScenePass::Variant(int variant, std::string& error) {
    auto it = _variants.find(variant);
    if (it != _variants.end()) return it->second.shader.get();
    const std::string defines = "#define MODE " + std::to_string(ModeOf(variant)) + "\n#define MORPH " +
                                std::to_string((variant & kMorph) != 0) + "\n#define LOOK " +
                                std::to_string(LookOf(variant)) + "\n#define PATTERN " +
                                std::to_string(PatternOf(variant)) + "\n#define WAVE " +
                                std::to_string(WaveOf(variant)) + "\n#define FACETED " +
                                std::to_string((variant & kFaceted) != 0) + "\n";
    auto shader = std::make_unique<GlShader>();
    if (!shader->Build("Lit " + std::to_string(variant), (defines + kVertex).c_str(),
                       (defines + kFragment).c_str(), error))
        shader.reset();
    // Pass 0 marks a build that has no uniforms yet: Draw raises _pass before it selects anything,
    // so the first Select finds a difference and sets them.
    return _variants.emplace(variant, Built{std::move(shader), 0}).first->second.shader.get();
}

// Called by DrawRange before each draw. A failure is logged only when Variant has just tried the
// build, which keeps a broken shader from filling the log every frame.
bool GlScenePass::Select(int variant) {
    std::string error;
    GlShader* shader = Variant(variant, error);
    if (!shader) {
        if (!error.empty()) Log::Error("Scene shader: " + error);
        return false;
    }
    if (variant == _current) return true;
    shader->Use();
    _current = variant;
    // Uniform values live in the program object, so returning to a build within one pass needs
    // only Use; they are sent again once per pass, because the view may have changed. Set works on
    // the program in use, hence the call to Use above.
    if (int& pass = _variants[variant].pass; pass != _pass) {
        pass = _pass;
        const glm::mat4 inverseView = glm::inverse(_view.view);
        shader->Set("uViewProjection", _viewProjection);
        shader->Set("uCameraRight", glm::vec3(inverseView[0]));
        shader->Set("uCameraUp", glm::vec3(inverseView[1]));
        shader->Set("uCameraPosition", _view.cameraPosition);
        shader->Set("uLightDirection", _view.lightDirection);
        shader->Set("uLightColor", _view.lightColor);
        shader->Set("uAmbient", _view.ambient);
        shader->Set("uFogColor", _view.fogColor);
        shader->Set("uFogRange", _view.fogRange);
        shader->Set("uTime", _view.time);
    }
    return true;
}

bool GlScenePass::Init(std::string& error) {
    // One build now, so a shader that does not build is known at once; the
    // others when first drawn (each build costs start-up time).
    if (!Variant(VariantOf(kModeLit), error)) return false;
    glGenBuffers(1, &_instanceBuffer);
    _plane = Mesh::Primitive(PrimitiveType::Plane);
    _quad = Mesh::Primitive(PrimitiveType::Quad);
    return true;
}

// Returns the GL copy of a mesh, filling it on first sight. The map is keyed by address, and the
// weak pointer tells whether the address still belongs to the same mesh; if not, the data is
// replaced but the GL names are kept. A mesh changed in place is not noticed. The reference stays
// valid as the map grows, since unordered_map does not move its elements.
GlScenePass::GlMesh& GlScenePass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    GlMesh& m = _meshes[mesh.get()];
    if (m.vao && m.source.lock() == mesh) return m;
    m.faceted = mesh->IsFaceted();
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
    }
    m.source = mesh;
    // Interleaved: position, normal, and with a morph target its position
    // and normal deltas.
    const GLuint attributes = mesh->HasMorph() ? 4 : 2;
    std::vector<float> data;
    data.reserve(mesh->positions.size() * 3 * attributes);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        // Normals, and the morph deltas if there are any, are read by the index of the position,
        // so those arrays must be at least as long.
        for (const glm::vec3* v : {&mesh->positions[i], &mesh->normals[i]})
            data.insert(data.end(), {v->x, v->y, v->z});
        if (mesh->HasMorph())
            for (const glm::vec3* v : {&mesh->morphPositionDeltas[i], &mesh->morphNormalDeltas[i]})
                data.insert(data.end(), {v->x, v->y, v->z});
    }
    // The vertex array comes first: the attribute layout and the index buffer binding below are
    // recorded in whichever one is bound.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Attributes 2 and 3 are switched off explicitly, as a vertex array taken over from a morphing
    // mesh would still have them on.
    for (GLuint a = 0; a < 4; ++a) {
        if (a >= attributes) {
            glDisableVertexAttribArray(a);
            continue;
        }
        glEnableVertexAttribArray(a);
        // Three floats per attribute: a plain vertex is 24 bytes with offsets 0 and 12, a morphing
        // one 48 bytes with offsets 0, 12, 24 and 36.
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(3 * attributes * sizeof(float)),
                              reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh->indices.size());
    // The per-instance attributes read the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A divisor of 1 steps these once per instance. DrawRange gives the pointers, which differ
    // from draw to draw.
    for (GLuint a = 4; a < 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m;
}

// Appends one draw and its instances. The morph and faceted bits are added here because they
// depend on the mesh. `instances` may point into _scratch, which can be reused on return, but not
// into _instances, which grows here. A count of zero records nothing and does not upload the mesh.
void GlScenePass::Add(int variant, const std::shared_ptr<const Mesh>& mesh, const DrawInstance* instances,
                      size_t count, float distance) {
    if (count == 0) return;
    const GlMesh& m = Upload(mesh);
    if (mesh->HasMorph()) variant |= kMorph;
    if (m.faceted && IsGround(variant)) variant |= kFaceted;
    // `first` must be read before the insert below: after a first draw of 5 instances, the next
    // one starts at 5. The mesh pointer serves only as a key into _meshes later.
    _draws.push_back({variant, mesh.get(), _instances.size(), count, distance});
    _instances.insert(_instances.end(), instances, instances + count);
}

void GlScenePass::AddLit(const DrawBatch& batch, bool keepOrder) {
    const DrawInstance* instances = batch.instances.data();
    const size_t count = batch.instances.size();
    if (count == 0) return;
    const bool mixed = std::any_of(instances + 1, instances + count, [&](const DrawInstance& d) {
        return LitVariant(d) != LitVariant(instances[0]);
    });
    if (mixed && !keepOrder) {
        // The batch is const, so the grouping sorts a copy. The stable sort keeps instances of one
        // build in their given order.
        _scratch.assign(instances, instances + count);
        std::stable_sort(_scratch.begin(), _scratch.end(), [](const DrawInstance& a, const DrawInstance& b) {
            return LitVariant(a) < LitVariant(b);
        });
        instances = _scratch.data();
    }
    // Cuts the list into runs of equal builds. Builds A A B A make three draws when the order is
    // kept and, once grouped, two: A A A and B.
    for (size_t first = 0; first < count;) {
        const int variant = LitVariant(instances[first]);
        size_t end = first;
        float nearest = std::numeric_limits<float>::infinity();
        for (; end < count && LitVariant(instances[end]) == variant; ++end)
            nearest =
                std::min(nearest, glm::distance(glm::vec3(instances[end].model[3]), _view.cameraPosition));
        Add(variant, batch.mesh, instances + first, end - first, nearest);
        first = end;
    }
}

// Issues draws first to end - 1 of _draws under the state the caller has set; equal bounds draw
// nothing. The instance buffer must already hold this frame's data. A draw whose shader failed to
// build is skipped and left out of the statistics.
void GlScenePass::DrawRange(size_t first, size_t end, RenderStats& stats) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (size_t i = first; i < end; ++i) {
        const QueuedDraw& d = _draws[i];
        if (!Select(d.variant)) continue;
        const GlMesh& m = _meshes.find(d.mesh)->second;
        glBindVertexArray(m.vao);
        const GLsizei stride = sizeof(DrawInstance);
        // GL 3.3 and ES 3.0 have no first-instance argument for this call, so the attribute
        // pointers are moved instead: a draw whose `first` is 5 reads from byte 5 *
        // sizeof(DrawInstance). Each pointer call takes the buffer bound to GL_ARRAY_BUFFER at
        // that moment.
        const size_t base = d.first * sizeof(DrawInstance);
        const auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(DrawInstance, model) + c * sizeof(glm::vec4)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawInstance, color)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawInstance, params)));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(d.count));
        stats.drawCalls += 1;
        stats.instances += static_cast<int>(d.count);
        stats.triangles += m.indexCount / 3 * static_cast<int>(d.count);
    }
}

// Draws one view into the framebuffer and viewport the caller has set. All groups are queued
// first, then uploaded, then drawn, as a draw can only read what the single upload holds. The
// offsets outlines, shadows, transparent and particles mark where each group starts in _draws.
void GlScenePass::Draw(const RenderQueue& queue, RenderStats& stats, bool flipY) {
    const SceneView& v = queue.view();
    // A new pass: every shader gets this view's uniforms when first used.
    ++_pass;
    _current = -1;
    _view = v;
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, flipY ? -1.0f : 1.0f, 1.0f));
    _viewProjection = flip * v.projection * v.view;

    // Every instance of the frame goes to the GPU in one upload, each draw
    // reading its own stretch of it.
    _draws.clear();
    _instances.clear();
    for (const DrawBatch& b : queue.opaque()) AddLit(b, false);
    // Solid draws by shader build, then nearest first: the plain and cel
    // looks (props, racers) number below the patterned surfaces they stand
    // on, whose shading is the dearest, so the depth test skips the ground's
    // pixels behind them; and each build is made current once.
    std::stable_sort(_draws.begin(), _draws.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
        // Only the draw records move; each carries `first`, so its instances stay where they are
        // in _instances. The sort has to happen before the other groups are appended, or they
        // would be mixed in.
        return a.variant != b.variant ? a.variant < b.variant : a.distance < b.distance;
    });
    const size_t outlines = _draws.size();
    for (const DrawBatch& b : queue.outlines())
        Add(VariantOf(kModeOutline), b.mesh, b.instances.data(), b.instances.size());
    const size_t shadows = _draws.size();
    _scratch.clear();
    for (const ShadowDecal& s : queue.shadows()) {
        DrawInstance d;
        const glm::quat tilt(glm::vec3(0, 1, 0), glm::normalize(s.normal));
        // Read right to left: scale, tilt, then move. The fragment shader ends the disc at local
        // distance 0.5, so a radius of 0.4 scales by 0.8 and the rim lands at 0.4.
        d.model = glm::translate(glm::mat4(1.0f), s.position) * glm::mat4_cast(tilt) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(s.radius * 2.0f, 1.0f, s.radius * 2.0f));
        d.color = {0, 0, 0, s.alpha};
        _scratch.push_back(d);
    }
    Add(VariantOf(kModeShadow), _plane, _scratch.data(), _scratch.size());
    const size_t transparent = _draws.size();
    // Blending depends on order, so the queue's order is kept even where that means more draws.
    for (const DrawBatch& b : queue.transparent()) AddLit(b, true);
    const size_t particles = _draws.size();
    _scratch.clear();
    for (const ParticleSprite& p : queue.particles()) {
        DrawInstance d;
        d.model = glm::mat4(1.0f);
        // The particle build reads only this x scale and the translation from the matrix; with the
        // disc ending at local distance 0.5, `size` is its diameter.
        d.model[0][0] = p.size;
        d.model[3] = glm::vec4(p.position, 1.0f);
        d.color = p.color;
        _scratch.push_back(d);
    }
    Add(VariantOf(kModeParticle), _quad, _scratch.data(), _scratch.size());

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Orphan the buffer each frame so the driver never waits on the last one.
    const size_t bytes = _instances.size() * sizeof(DrawInstance);
    // The capacity only grows, so the storage asked for settles at the largest frame seen.
    _instanceCapacity = std::max(bytes, _instanceCapacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips z for the left-handed world, which turns the screen
    // winding of outward faces clockwise.
    // Flipping y for the atlas turns it back.
    glFrontFace(flipY ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    DrawRange(0, outlines, stats);
    // The solid meshes go to the rasteriser now: a software one shades them
    // on its own threads while this one lays out the outlines, the effects
    // and the UI, instead of starting on the whole frame at the swap.
    glFlush();
    // Keeps only the pushed-out back faces; the solid meshes already in the depth buffer hide the
    // parts that lie behind them, which leaves the fringe around their silhouettes.
    glCullFace(GL_FRONT);
    DrawRange(outlines, shadows, stats);
    glCullFace(GL_BACK);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Testing stays on, so solid meshes still hide effects, but nothing is written, so see-through
    // draws do not cut holes in those that follow.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the decals towards the camera in depth; lying in the plane of the
    // ground, they would flicker against it otherwise.
    glPolygonOffset(-1.0f, -2.0f);
    DrawRange(shadows, transparent, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    DrawRange(transparent, particles, stats);
    glDisable(GL_CULL_FACE);
    DrawRange(particles, _draws.size(), stats);
    // Clearing the depth buffer obeys this mask, so leaving it off would stop the next clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace Engine
