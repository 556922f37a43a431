/*
 * Draws a RenderQueue in stages that depend on their order: solid batches write depth first, then
 * shadow decals, see-through batches and particles blend over them without writing any. Init must
 * succeed before Draw, with the GL context current. For each batch Draw calls Upload, which caches
 * a mesh's buffers by its address, and then DrawInstances, which fills one instance buffer shared
 * by all meshes. Shadows and particles become instances of a plane and a quad, gathered in a
 * shared scratch vector. The uMode uniform tells the one shader which stage is running.
 */
#include "engine/render/GlScenePass.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

namespace {

// Modes of the one scene shader.
constexpr int kModeLit = 0;
// The GLSL below tests the literals 1 and 2, so these numbers must change in both places.
constexpr int kModeShadow = 1;
constexpr int kModeParticle = 2;

// Locations 0 to 3 step per vertex and 4 to 9 per instance, matching Upload and DrawInstances.
// aParams.y is the morph weight. For a model scaled by 2 in x, the normal (0.707, 0.707, 0)
// becomes (0.177, 0.707, 0) after the division and (0.354, 0.707, 0) after the matrix, so it leans
// away from the stretched axis. The 1e-8 floor keeps a zero scale from dividing by zero.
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
    }
    vWorld = world.xyz;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * world;
}
)";

// Shadows start to fade at 0.35 of the radius and particles at 0.55, and both return before light
// and fog. Water shading reaches full strength when vParams.x is 0.25; vParams.z of 0.5 or more
// skips light and fog. Fog is linear: with a range of (20, 60), a point 40 away is mixed half way
// to the fog colour. The light direction is negated because it points the way the light travels.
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
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, vColor.a);
}
)";

}  // namespace

// The GL context must still be current here, and also while _shader is destroyed after this body.
GlScenePass::~GlScenePass() {
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
}

bool GlScenePass::Init(std::string& error) {
    if (!_shader.Build("Lit", kVertex, kFragment, error)) return false;
    glGenBuffers(1, &_instanceBuffer);
    _plane = Mesh::Primitive(PrimitiveType::Plane);
    _quad = Mesh::Primitive(PrimitiveType::Quad);
    return true;
}

// A hit needs both the same address and a live source equal to mesh. An expired weak_ptr locks to
// null, so a new mesh at a reused address is loaded into the old GL names. Changes made to a mesh
// in place are not noticed.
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
    data.reserve(mesh->positions.size() * 12);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const glm::vec3 zero(0.0f);
        // A mesh without morph data gets zero deltas, so one vertex layout serves both kinds and
        // the morph weight has no effect on it.
        const glm::vec3& dp = mesh->HasMorph() ? mesh->morphPositionDeltas[i] : zero;
        const glm::vec3& dn = mesh->HasMorph() ? mesh->morphNormalDeltas[i] : zero;
        for (const glm::vec3* v : {&mesh->positions[i], &mesh->normals[i], &dp, &dn}) data.insert(data.end(), {v->x, v->y, v->z});
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 12 * sizeof(float), reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    // The element buffer binding is stored in the vertex array, so it must be made while m.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh->indices.size());
    // The per-instance attributes read the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Divisor 1 advances these once per instance. Their pointers are left to DrawInstances.
    for (GLuint a = 4; a < 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m;
}

void GlScenePass::DrawInstances(const Mesh& mesh, const DrawInstance* instances, size_t count, RenderStats& stats) {
    if (count == 0) return;
    auto it = _meshes.find(&mesh);
    if (it == _meshes.end()) return;
    GlMesh& m = it->second;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Orphan the buffer each call so the driver never waits on the last draw.
    const size_t bytes = count * sizeof(DrawInstance);
    // The storage never shrinks: 10 instances after 100 still allocate room for 100, and the next
    // line records the larger size.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::max(bytes, _instanceCapacity)), nullptr, GL_STREAM_DRAW);
    _instanceCapacity = std::max(bytes, _instanceCapacity);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances);
    const GLsizei stride = sizeof(DrawInstance);
    // A mat4 attribute takes four locations, one per column, 16 bytes apart.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(DrawInstance, model) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawInstance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawInstance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    stats.drawCalls += 1;
    stats.instances += static_cast<int>(count);
    stats.triangles += m.indexCount / 3 * static_cast<int>(count);
}

void GlScenePass::Draw(const RenderQueue& queue, RenderStats& stats, bool flipY) {
    const SceneView& v = queue.view();
    // GlUiPass::Draw leaves depth testing and culling off, so the state is set in full on each
    // call.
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
    // which the particle squares are built from.
    const glm::mat4 inverseView = glm::inverse(v.view);
    // Applied after projection, so it mirrors the finished picture: clip y 0.3 becomes -0.3.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, flipY ? -1.0f : 1.0f, 1.0f));
    _shader.Set("uViewProjection", flip * v.projection * v.view);
    _shader.Set("uCameraRight", glm::vec3(inverseView[0]));
    _shader.Set("uCameraUp", glm::vec3(inverseView[1]));
    _shader.Set("uCameraPosition", v.cameraPosition);
    _shader.Set("uLightDirection", v.lightDirection);
    _shader.Set("uLightColor", v.lightColor);
    _shader.Set("uAmbient", v.ambient);
    _shader.Set("uFogColor", v.fogColor);
    _shader.Set("uFogRange", v.fogRange);
    _shader.Set("uTime", v.time);
    _shader.Set("uMode", kModeLit);

    for (const DrawBatch& b : queue.opaque()) {
        Upload(b.mesh);
        DrawInstances(*b.mesh, b.instances.data(), b.instances.size(), stats);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the solid depth but don't write their own, so they
    // can't cut holes in those drawn after them.
    glDepthMask(GL_FALSE);

    if (!queue.shadows().empty()) {
        _scratch.clear();
        for (const ShadowDecal& s : queue.shadows()) {
            DrawInstance d;
            // The plane's normal is +y, so this is the turn from +y onto the surface normal, which
            // must not have zero length.
            const glm::quat tilt(glm::vec3(0, 1, 0), glm::normalize(s.normal));
            d.model = glm::translate(glm::mat4(1.0f), s.position) * glm::mat4_cast(tilt) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(s.radius * 2.0f, 1.0f, s.radius * 2.0f));
            d.color = {0, 0, 0, s.alpha};
            _scratch.push_back(d);
        }
        _shader.Set("uMode", kModeShadow);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the decal slightly towards the viewer so that it doesn't flicker against the
        // ground it lies on.
        glPolygonOffset(-1.0f, -2.0f);
        Upload(_plane);
        DrawInstances(*_plane, _scratch.data(), _scratch.size(), stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    _shader.Set("uMode", kModeLit);
    for (const DrawBatch& b : queue.transparent()) {
        Upload(b.mesh);
        DrawInstances(*b.mesh, b.instances.data(), b.instances.size(), stats);
    }

    if (!queue.particles().empty()) {
        _scratch.clear();
        for (const ParticleSprite& p : queue.particles()) {
            DrawInstance d;
            // In particle mode the vertex shader reads just the x scale and the translation, so
            // the rest stays identity.
            d.model = glm::mat4(1.0f);
            d.model[0][0] = p.size;
            d.model[3] = glm::vec4(p.position, 1.0f);
            d.color = p.color;
            _scratch.push_back(d);
        }
        _shader.Set("uMode", kModeParticle);
        glDisable(GL_CULL_FACE);
        Upload(_quad);
        DrawInstances(*_quad, _scratch.data(), _scratch.size(), stats);
    }
    // A depth clear obeys the depth mask, so writing must be back on before the next one.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace Engine
