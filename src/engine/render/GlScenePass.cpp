/*
 * Turns a RenderQueue into OpenGL draws through a single shader pair, whose uMode uniform picks
 * between lit surfaces, shadow discs, particles and ink outlines. Init has to succeed before Draw,
 * as it builds the shader, the instance buffer and the two unit meshes used for shadows and
 * particles. Draw sets the frame's state and walks the queue in a fixed order: solid meshes and
 * outlines write depth, then shadows, see-through meshes and particles blend over them. For each
 * batch, Upload puts the mesh on the GPU if needed and DrawInstances streams the instance data
 * through one shared buffer.
 */
#include "engine/render/GlScenePass.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

namespace {

// Modes of the one scene shader.
constexpr int kModeLit = 0;
// Both shader strings test uMode against bare numbers, so a value changed here has to change there
// too. In the vertex shader this mode takes the same path as the lit one, through the full model
// matrix.
constexpr int kModeShadow = 1;
// The vertex shader reads just a centre and a size from the model matrix in this mode, so a
// rotation put there has no effect.
constexpr int kModeParticle = 2;
// This mode reads params.x as the outline width, while the lit mode reads the same slot as the
// strength of the water effect.
constexpr int kModeOutline = 3;

// Locations 0 to 3 come from the mesh and 4 to 9 from the instance, matching the pointers set in
// Upload and DrawInstances. Params.y is the morph weight: 0 gives the base shape, 1 the full
// target. For the normals, take a scale of (2, 1, 1) and n = (1, 1, 0): dividing by the squared
// scales gives (0.25, 1, 0), and the matrix then makes it (0.5, 1, 0), which is still
// perpendicular to the stretched surface. The result is not unit length, so the fragment shader
// normalises it.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aMorphPosition;
layout(location = 3) in vec3 aMorphNormal;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aParams;
uniform mat4 uViewProjection;
uniform int uMode;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
out vec2 vLocal;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 p = aPosition + aMorphPosition * aParams.y;
    vec3 n = aNormal + aMorphNormal * aParams.y;
    vec4 world;
    if (uMode == 2) {
        // A particle: the centre and size come from the model's translation
        // and x scale; the square always faces the camera.
        world = vec4(aModel3.xyz + (uCameraRight * p.x + uCameraUp * p.y) * aModel0.x, 1.0);
        vNormal = cross(uCameraRight, uCameraUp);
        vLocal = p.xy;
    } else {
        world = model * vec4(p, 1.0);
        // The inverse transpose of rotation x scale, without a per-vertex
        // inverse: divide by the squared axis scales, then rotate.
        mat3 m = mat3(model);
        vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
        vNormal = m * (n / max(s2, vec3(1e-8)));
        vLocal = p.xz;
        // The ink line of a cel-shaded mesh: its back faces pushed out along
        // the normals by the outline width (params.x), drawn behind the mesh.
        if (uMode == 3) world.xyz += normalize(vNormal) * aParams.x;
    }
    vWorld = world.xyz;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * world;
}
)";

// Params.z picks the shading: above 1.5 cel, below 0.5 lit with fog, and in between the plain
// colour without either. The cel branch returns before the pattern and water steps, so those do
// not show on cel meshes. Params.w is a pattern number that has to match the SurfacePattern enum;
// adding 0.5 before the cast turns an interpolated 2.999 into 3, not 2. A shadow is opaque up to d
// = 0.35 and has half its alpha at d = 0.675. Water reaches full strength at a params.x of 0.25.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
in vec2 vLocal;
uniform int uMode;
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
vec3 SurfacePattern(int pattern, vec3 c, vec3 w, vec3 n) {
    vec3 a = abs(n);
    bool top = a.y >= max(a.x, a.z);
    vec2 uv = top ? w.xz : (a.x > a.z ? w.zy : w.xy);
    if (pattern == 1) {  // lawn: mown bands across the track, soft tufts
        float band = step(0.5, fract(w.z / 3.0));
        return c * (0.93 + 0.09 * band + 0.08 * (Noise(uv * 3.0) - 0.5));
    }
    if (pattern == 2) {  // snow: drifts, bright sparkles and blue-grey flecks
        vec2 g = uv * 5.0;
        vec2 cell = floor(g);
        vec2 f = fract(g) - vec2(Hash(cell), Hash(cell + 7.0)) * 0.6 - 0.2;
        float fleck = 1.0 - smoothstep(0.09, 0.15, length(f));
        float kind = Hash(cell + 3.0);
        vec3 s = c * (0.9 + 0.16 * Noise(uv * 0.7));
        if (kind < 0.45) s = mix(s, vec3(0.55, 0.66, 0.82), fleck * 0.8);
        else s = mix(s, vec3(1.0), fleck);
        return s;
    }
    if (pattern == 3) {  // sand: wind ripples across the track, fine grains
        float ripple = sin((w.z + 0.35 * sin(w.x * 1.3)) * 6.0);
        return c * (0.9 + 0.12 * ripple + 0.08 * (Hash(floor(uv * 40.0)) - 0.5));
    }
    if (pattern == 4) {  // wood: planks across the track with seams and grain
        float z = top ? w.z : uv.y;
        float plank = floor(z * 2.0);
        float along = top ? w.x : uv.x;
        float grain = Noise(vec2(along * 0.7 + Hash(vec2(plank)) * 9.0, fract(z * 2.0) * 6.0 + plank * 5.0));
        float seam = smoothstep(0.04, 0.09, fract(z * 2.0)) * smoothstep(0.04, 0.09, 1.0 - fract(z * 2.0));
        return c * (0.82 + 0.25 * grain) * (0.55 + 0.45 * seam) * (0.92 + 0.16 * Hash(vec2(plank, 1.0)));
    }
    if (pattern == 5) {  // climbing wall: panels studded with holds
        vec2 g = uv * 2.0;
        vec2 cell = floor(g);
        vec2 f = fract(g) - 0.5 - (vec2(Hash(cell), Hash(cell + 5.0)) - 0.5) * 0.5;
        float hold = 1.0 - smoothstep(0.12, 0.16, length(f));
        float edge = min(min(fract(uv.x), 1.0 - fract(uv.x)), min(fract(uv.y), 1.0 - fract(uv.y)));
        vec3 s = c * (0.75 + 0.25 * smoothstep(0.0, 0.04, edge));
        vec3 holdColor = Hash(cell + 9.0) < 0.5 ? vec3(1.0, 0.85, 0.2) : vec3(0.95, 0.35, 0.65);
        return mix(s, holdColor, hold);
    }
    if (pattern == 6) {  // rock: cracked slabs with strata
        vec2 d = Cells(uv * 1.4);
        float crack = smoothstep(0.02, 0.09, d.y - d.x);
        float strata = 0.9 + 0.1 * sin(w.y * 9.0 + Noise(uv * 2.0) * 3.0);
        return c * (0.72 + 0.35 * Noise(uv * 4.0)) * strata * (0.35 + 0.65 * crack);
    }
    if (pattern == 7) {  // ramp: chevrons pointing up the slope
        float chevron = fract(w.z * 0.6 - abs(w.x) * 0.45);
        return c * (chevron < 0.5 ? 1.12 : 0.82);
    }
    if (pattern == 8) {  // tiles: square paving with grout
        vec2 t = fract(uv * 0.8);
        float grout = smoothstep(0.0, 0.05, min(min(t.x, 1.0 - t.x), min(t.y, 1.0 - t.y)));
        return c * (0.7 + 0.3 * grout) * (0.95 + 0.1 * Hash(floor(uv * 0.8)));
    }
    return c;
}

void main() {
    if (uMode == 1 || uMode == 2) {
        // Soft disc: full inside half the radius, fading to the rim.
        float d = length(vLocal) * 2.0;
        if (d > 1.0) discard;
        float a = vColor.a * (1.0 - smoothstep(uMode == 1 ? 0.35 : 0.55, 1.0, d));
        fragColor = vec4(uMode == 1 ? vec3(0.0) : vColor.rgb, a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 c = vColor.rgb;
    float fog = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    if (uMode == 3) {
        fragColor = vec4(mix(c * 0.22, uFogColor, fog), 1.0);
        return;
    }
    if (vParams.z > 1.5) {
        // Cel shading: a lit and a shaded tone with a soft step between,
        // and a pale rim against the background.
        float diffuse = dot(n, -uLightDirection);
        float band = smoothstep(0.05, 0.16, diffuse);
        vec3 toon = c * (uAmbient * 0.9 + uLightColor * mix(0.32, 0.92, band));
        vec3 view = normalize(uCameraPosition - vWorld);
        float rim = smoothstep(0.72, 0.9, 1.0 - max(dot(n, view), 0.0)) * 0.18;
        fragColor = vec4(mix(toon + vec3(rim), uFogColor, fog), vColor.a);
        return;
    }
    if (vParams.w > 0.5) c = SurfacePattern(int(vParams.w + 0.5), c, vWorld, n);
    if (vParams.x > 0.0) {
        // Moving water: drifting swells shade the surface.
        float w = sin(vWorld.x * 1.7 + uTime * 2.1) * sin(vWorld.z * 1.1 - uTime * 2.7);
        float sparkle = smoothstep(0.7, 1.0, sin(vWorld.x * 3.1 - vWorld.z * 2.3 + uTime * 3.4));
        c *= 0.9 + 0.12 * w * min(vParams.x * 4.0, 1.0);
        c += vec3(0.18) * sparkle * min(vParams.x * 4.0, 1.0);
    }
    if (vParams.z < 0.5) {
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        c = c * (uAmbient + uLightColor * diffuse);
        c = mix(c, uFogColor, fog);
    }
    fragColor = vec4(c, vColor.a);
}
)";

}  // namespace

// The context that made these objects has to be current here. After an Init that failed in the
// shader build, the map is empty and the buffer name is 0, so this body makes no GL call.
GlScenePass::~GlScenePass() {
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
}

bool GlScenePass::Init(std::string& error) {
    // The shader is built first, so a failure returns with `error` filled and no buffer created.
    if (!_shader.Build("Lit", kVertex, kFragment, error)) return false;
    glGenBuffers(1, &_instanceBuffer);
    // Both have sides of length 1 around the origin. The soft disc in the fragment shader relies
    // on that: it doubles the local distance, so the rim lies 0.5 from the centre.
    _plane = Mesh::Primitive(PrimitiveType::Plane);
    _quad = Mesh::Primitive(PrimitiveType::Quad);
    return true;
}

// Finds or makes the GPU copy of a mesh, keyed by address. A match needs the remembered weak
// pointer to still lead to this very mesh; otherwise the data is sent again into the same GL
// objects. The check is on identity and not on content, so vertex data has to be final before a
// mesh is first drawn.
GlScenePass::GlMesh& GlScenePass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    GlMesh& m = _meshes[mesh.get()];
    if (m.vao && m.source.lock() == mesh) return m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
    }
    m.source = mesh;
    // Interleaved: position, normal, morph position delta, morph normal delta.
    std::vector<float> data;
    // Four attributes of three floats make 12 floats a vertex, a stride of 48 bytes.
    data.reserve(mesh->positions.size() * 12);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const glm::vec3 zero(0.0f);
        // A mesh without a morph gets zero deltas, so one vertex layout and one shader serve both
        // kinds and the morph weight then changes nothing. Normals and deltas are read at the
        // position's index, so those lists must be at least as long as the positions.
        const glm::vec3& dp = mesh->HasMorph() ? mesh->morphPositionDeltas[i] : zero;
        const glm::vec3& dn = mesh->HasMorph() ? mesh->morphNormalDeltas[i] : zero;
        for (const glm::vec3* v : {&mesh->positions[i], &mesh->normals[i], &dp, &dn}) data.insert(data.end(), {v->x, v->y, v->z});
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        // The offsets come out as 0, 12, 24 and 36 bytes, in the order the vectors were
        // interleaved above.
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 12 * sizeof(float), reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    // The vertex array records this binding, so it has to be made while m.vao is bound.
    // DrawInstances then needs no index buffer of its own and passes a null offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh->indices.size());
    // The per-instance attributes read the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
    // pointers are left to DrawInstances, which sets them with the instance buffer bound.
    for (GLuint a = 4; a < 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m;
}

// Draws `count` copies of a mesh in one call. Upload has to come first: a mesh that is not in the
// map is skipped silently, and the statistics stay untouched.
void GlScenePass::DrawInstances(const Mesh& mesh, const DrawInstance* instances, size_t count, RenderStats& stats) {
    if (count == 0) return;
    auto it = _meshes.find(&mesh);
    if (it == _meshes.end()) return;
    GlMesh& m = it->second;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Orphan the buffer each call so the driver never waits on the last draw.
    const size_t bytes = count * sizeof(DrawInstance);
    // The size never shrinks: after a draw of 6400 bytes, one of 3200 still asks for 6400. Passing
    // null drops the old contents, and the real data follows in glBufferSubData.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max(bytes, _instanceCapacity)), nullptr, GL_STREAM_DRAW);
    _instanceCapacity = std::max(bytes, _instanceCapacity);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances);
    const GLsizei stride = sizeof(DrawInstance);
    // A mat4 attribute fills four vec4 locations, one per column, so the columns start 0, 16, 32
    // and 48 bytes after `model`.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DrawInstance, model) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawInstance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawInstance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    stats.drawCalls += 1;
    stats.instances += static_cast<int>(count);
    // A cube has 36 indices, so 5 instances add 36 / 3 * 5 = 60 triangles.
    stats.triangles += m.indexCount / 3 * static_cast<int>(count);
}

// Draws the queue's lists from solid to see-through. The order matters: what blends needs the
// finished colours and depths of the solid meshes beneath it.
void GlScenePass::Draw(const RenderQueue& queue, RenderStats& stats, bool flipY) {
    const SceneView& v = queue.view();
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

    _shader.Use();
    // The first two columns of the inverse view are the camera's right and up axes in world space,
    // along which the vertex shader spreads particle squares.
    const glm::mat4 inverseView = glm::inverse(v.view);
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, flipY ? -1.0f : 1.0f, 1.0f));
    // The flip stands leftmost so that it acts after the projection: a clip-space y of 0.4 becomes
    // -0.4, while x and depth stay as they are.
    _shader.Set("uViewProjection", flip * v.projection * v.view);
    _shader.Set("uCameraRight", glm::vec3(inverseView[0]));
    _shader.Set("uCameraUp", glm::vec3(inverseView[1]));
    _shader.Set("uCameraPosition", v.cameraPosition);
    // The shader uses this vector without normalising it, so its length scales the diffuse light.
    _shader.Set("uLightDirection", v.lightDirection);
    _shader.Set("uLightColor", v.lightColor);
    _shader.Set("uAmbient", v.ambient);
    _shader.Set("uFogColor", v.fogColor);
    // Holds the distances where fog begins and where it is complete, which must differ because the
    // shader divides by their difference. With 40 and 120, a point 80 away is half fog.
    _shader.Set("uFogRange", v.fogRange);
    _shader.Set("uTime", v.time);
    _shader.Set("uMode", kModeLit);

    for (const DrawBatch& b : queue.opaque()) {
        Upload(b.mesh);
        DrawInstances(*b.mesh, b.instances.data(), b.instances.size(), stats);
    }
    if (!queue.outlines().empty()) {
        _shader.Set("uMode", kModeOutline);
        // Culling front faces leaves the inside of the swollen shell. The mesh drawn before it is
        // nearer and wins the depth test, so the shell shows just around the silhouette.
        glCullFace(GL_FRONT);
        for (const DrawBatch& b : queue.outlines()) {
            Upload(b.mesh);
            DrawInstances(*b.mesh, b.instances.data(), b.instances.size(), stats);
        }
        glCullFace(GL_BACK);
        _shader.Set("uMode", kModeLit);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the solid depth but leave no depth of their own,
    // so they cannot cut holes in one another. Which one lies on top follows from the drawing
    // order.
    glDepthMask(GL_FALSE);

    if (!queue.shadows().empty()) {
        // Clearing keeps the vector's memory, so shadows and particles reuse one allocation from
        // frame to frame.
        _scratch.clear();
        for (const ShadowDecal& s : queue.shadows()) {
            DrawInstance d;
            // Turns the plane's +y normal onto the ground's normal, which must not be zero, as a
            // zero vector cannot be normalised.
            const glm::quat tilt(glm::vec3(0, 1, 0), glm::normalize(s.normal));
            // The plane is 1 wide, so it is scaled by twice the radius: a radius of 0.4 gives a
            // side of 0.8, and the disc's rim then lies 0.4 from the centre.
            d.model = glm::translate(glm::mat4(1.0f), s.position) * glm::mat4_cast(tilt) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(s.radius * 2.0f, 1.0f, s.radius * 2.0f));
            d.color = {0, 0, 0, s.alpha};
            _scratch.push_back(d);
        }
        _shader.Set("uMode", kModeShadow);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the decal towards the camera in depth, so it passes the test
        // against the ground it lies on instead of flickering with it.
        glPolygonOffset(-1.0f, -2.0f);
        Upload(_plane);
        DrawInstances(*_plane, _scratch.data(), _scratch.size(), stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Set again because the shadow step may have left its own mode behind.
    _shader.Set("uMode", kModeLit);
    for (const DrawBatch& b : queue.transparent()) {
        Upload(b.mesh);
        DrawInstances(*b.mesh, b.instances.data(), b.instances.size(), stats);
    }

    if (!queue.particles().empty()) {
        _scratch.clear();
        for (const ParticleSprite& p : queue.particles()) {
            DrawInstance d;
            d.model = glm::mat4(1.0f);
            // These entries and the translation are what the particle branch of the vertex shader
            // reads. The quad reaches 0.5 each way, so `size` is the full width of the sprite.
            d.model[0][0] = p.size;
            d.model[3] = glm::vec4(p.position, 1.0f);
            d.color = p.color;
            _scratch.push_back(d);
        }
        _shader.Set("uMode", kModeParticle);
        // The quad's corners run counter-clockwise along the camera's right and up axes, opposite
        // to the winding taken as front above, so culling would remove the sprites.
        glDisable(GL_CULL_FACE);
        Upload(_quad);
        DrawInstances(*_quad, _scratch.data(), _scratch.size(), stats);
    }
    // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace Engine
